#pragma once
// Base of the providers: `T` is the provider's auth-data type. The default request body is the
// auth data as compact JSON.
#include <optional>

#include "profile/social/i_social_provider.h"

namespace SocialPlatforms {

template <class T>
class SocialProvider : public ISocialProvider {
public:
    // No value when there is nothing to prove the account with.
    virtual Async::Task<std::optional<T>> GetAuthData() = 0;
    Async::Task<std::optional<std::string>> GetUserId() override = 0;
    Async::Task<Engine::Net::WebRequestResult> ProcessWithServeAuthData(RequestCallback callback) override;
};

}  // namespace SocialPlatforms
