#pragma once
// Base of the providers: `T` is the provider's auth-data type. The default request body is the
// auth data as compact JSON (T must convert to Json::Value).
//
// The providers' coroutines do not touch the provider after their first suspension, so a
// provider may be dropped while a call of it runs.
#include <optional>
#include <string>
#include <utility>

#include "engine/exceptions.h"
#include "engine/log.h"
#include "json/value.h"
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

template <class T>
Async::Task<Engine::Net::WebRequestResult> SocialProvider<T>::ProcessWithServeAuthData(
    RequestCallback callback) {
    std::optional<T> authData = co_await GetAuthData();
    if (!authData) throw System::Exception("Could not retrieve auth data");
    std::string body = Json::Dump(Json::Value(*authData));
    // The body proves the account: it stays out of the log.
    Engine::Debug::Log("[Auth] auth data ready");
    co_return co_await callback(std::move(body));
}

}  // namespace SocialPlatforms
