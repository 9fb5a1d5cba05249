/*
 * Packs Game Center sign-in data into a JSON body and passes it to a request callback. GetAuthData
 * and GetUserId here answer at once with no value, and without auth data ProcessWithServeAuthData
 * throws instead of sending a request.
 */
#include "profile/social/game_center_provider.h"

#include <utility>

#include "engine/exceptions.h"
#include "json/value.h"

namespace SocialPlatforms {

// The JSON conversion in ToRequestBody finds this function by its name and parameters. The key
// spellings go into the request body as they stand.
void to_json(Json::Value& out, const GameCenterAuth& auth) {
    out = Json::Value::object();
    out["Timestamp"] = auth.Timestamp;
    out["BundleId"] = auth.BundleId;
    out["PlayerId"] = auth.PlayerId;
    out["Signature"] = auth.Signature;
    out["Salt"] = auth.Salt;
    out["PublicKeyUrl"] = auth.PublicKeyUrl;
}

std::string ToRequestBody(const GameCenterAuth& auth) {
    return Json::Dump(Json::Value(auth));
}

Async::Task<std::optional<GameCenterAuth>> GameCenterProvider::GetAuthData() {
    return Async::Task<std::optional<GameCenterAuth>>::FromResult(std::nullopt);
}

Async::Task<std::optional<std::string>> GameCenterProvider::GetUserId() {
    return Async::Task<std::optional<std::string>>::FromResult(std::nullopt);
}

Async::Task<Engine::Net::WebRequestResult> GameCenterProvider::ProcessWithServeAuthData(
    RequestCallback callback) {
    std::optional<GameCenterAuth> auth = co_await GetAuthData();
    // The exception reaches whoever awaits the task, and the callback is not called.
    if (!auth) throw System::Exception("Could not retrieve auth data");
    co_return co_await callback(ToRequestBody(*auth));
}

}  // namespace SocialPlatforms
