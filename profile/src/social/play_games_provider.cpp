/*
 * Signs in to Google Play Games and fetches a server auth code, turning the SDK's callbacks into
 * awaited results bounded by AuthTimeout. GetAuthData goes through GetUserId first when the
 * platform is not authenticated yet, and ProcessWithServeAuthData wraps the code in JSON and hands
 * it to the caller's request. A missing answer is logged and returned as an empty optional, while
 * a step that cannot go on without its value throws.
 */
#include "profile/social/play_games_provider.h"

#include <memory>
#include <utility>

#include "engine/exceptions.h"
#include "engine/log.h"
#include "json/value.h"
#include "sdk/play_games/play_games_platform.h"
#include "social/await_callback.h"

namespace SocialPlatforms {

using Sdk::PlayGames::IPlayGamesPlatform;
using Sdk::PlayGames::PlayGamesPlatform;
using Sdk::PlayGames::SignInStatus;

Async::Task<std::optional<std::string>> PlayGamesProvider::GetUserId() {
    std::shared_ptr<IPlayGamesPlatform> platform = PlayGamesPlatform::Instance();
    platform->SetDebugLogEnabled(true);
    platform->Activate();
    // Named, not a temporary of the co_await expression: GCC 12 destroys a lambda converted there
    // twice.
    std::function<void(std::function<void(SignInStatus)>)> signIn =
        [platform](std::function<void(SignInStatus)> done) { platform->Authenticate(std::move(done)); };
    // An empty status means that no callback came in time, which is kept apart from an answer that
    // reports a failed sign-in.
    std::optional<SignInStatus> status =
        co_await Detail::AwaitCallback<SignInStatus>(std::move(signIn), AuthTimeout);
    if (!status) {
        Engine::Debug::LogError("[Auth] Google Play sign-in did not answer within " +
                                std::to_string(AuthTimeout.count()) + " s");
        co_return std::nullopt;
    }
    if (*status != SignInStatus::Success) {
        Engine::Debug::LogError(std::string("Google Play sign-ing completed with status= ") +
                                Sdk::PlayGames::ToString(*status));
        co_return std::nullopt;
    }
    co_return platform->LocalUserId();
}

Async::Task<std::optional<std::string>> PlayGamesProvider::GetAuthData() {
    std::shared_ptr<IPlayGamesPlatform> platform = PlayGamesPlatform::Instance();
    if (!platform->IsAuthenticated()) {
        std::optional<std::string> userId = co_await GetUserId();
        // GetUserId reports failure as a value; here it becomes an exception, so callers must
        // handle both a throw and an empty result.
        if (!userId || userId->empty()) throw System::Exception("Could not retrieve GooglePlayGames id");
    }
    std::function<void(std::function<void(std::string)>)> requestCode =
        [platform](std::function<void(std::string)> done) {
            platform->RequestServerSideAccess(/*forceRefreshToken=*/true, std::move(done));
        };
    std::optional<std::string> code =
        co_await Detail::AwaitCallback<std::string>(std::move(requestCode), AuthTimeout);
    if (!code) {
        Engine::Debug::LogError("[Auth] the server auth code did not arrive within " +
                                std::to_string(AuthTimeout.count()) + " s");
        co_return std::nullopt;
    }
    // The code is a credential: only its receipt is logged.
    Engine::Debug::Log(code->empty() ? "[Auth] server auth code request answered without a code"
                                     : "[Auth] server auth code received");
    // Can hold an empty string, because an answer without a code is passed on as it came.
    co_return code;
}

Async::Task<Engine::Net::WebRequestResult> PlayGamesProvider::ProcessWithServeAuthData(
    RequestCallback callback) {
    std::optional<std::string> code = co_await GetAuthData();
    // Covers both the timeout and the empty code, so the callback never runs without a code.
    if (!code || code->empty()) throw System::Exception("Could not retrieve auth data");
    Json::Value document = Json::Value::object();
    document["code"] = *code;
    co_return co_await callback(Json::Dump(document, Json::Format::Indented));
}

}  // namespace SocialPlatforms
