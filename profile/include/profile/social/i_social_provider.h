#pragma once
// A platform sign-in provider: who the platform user is, and the proof of that account that goes
// to the user backend (the auth document, handed to the caller's sending routine).
#include <functional>
#include <optional>
#include <string>

#include "async/task.h"
#include "engine/net/web_request.h"

namespace SocialPlatforms {

class ISocialProvider {
  public:
    // Sends the auth document (the request body) and gives back the finished request.
    using RequestCallback = std::function<Async::Task<Engine::Net::WebRequestResult>(std::string body)>;

    virtual ~ISocialProvider() = default;
    // No value when the platform sign-in did not succeed.
    virtual Async::Task<std::optional<std::string>> GetUserId() = 0;
    // Fails with "Could not retrieve auth data" (and the providers' own errors) before the callback
    // runs; the callback's own error passes through unchanged.
    virtual Async::Task<Engine::Net::WebRequestResult> ProcessWithServeAuthData(RequestCallback callback) = 0;
};

}  // namespace SocialPlatforms
