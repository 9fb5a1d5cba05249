#pragma once
// The addresses of the user backend's calls, as the backend client forms them.
#include <string>

namespace SocialPlatforms::Backend {

class IBackendApi {
  public:
    virtual ~IBackendApi() = default;
    virtual std::string RegisterUrl() const = 0;
    virtual std::string DataUrl() const = 0;
    virtual std::string PlatformDataUrl() const = 0;
    virtual std::string BindUrl() const = 0;
};

}  // namespace SocialPlatforms::Backend
