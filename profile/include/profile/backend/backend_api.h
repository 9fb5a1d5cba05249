#pragma once
// The user backend's users resource ("backendUrl", e.g. "http://127.0.0.1:8080/api/v1/Users") and
// the fixed paths of its calls below it.
#include <string>
#include <utility>

#include "profile/backend/i_backend_api.h"

namespace Services::Backend {

class BackendApi final : public SocialPlatforms::Backend::IBackendApi {
  public:
    explicit BackendApi(std::string baseUrl) : _baseUrl(std::move(baseUrl)) {}

    const std::string& BaseUrl() const noexcept { return _baseUrl; }
    std::string RegisterUrl() const override { return _baseUrl + "/register"; }
    std::string UserIdUrl() const { return _baseUrl + "/id"; }
    std::string DataUrl() const override { return _baseUrl + "/data"; }
    std::string PlatformDataUrl() const override { return _baseUrl + "/google/get"; }
    std::string BindUrl() const override { return _baseUrl + "/google/bind"; }

  private:
    std::string _baseUrl;
};

}  // namespace Services::Backend
