#pragma once
// The Game Center provider. Game Center exists on Apple devices only: here it has no user and no
// auth record, so every ProcessWithServeAuthData fails with "Could not retrieve auth data".
#include <cstdint>
#include <optional>
#include <string>

#include "json/value.h"
#include "profile/social/social_provider.h"

namespace SocialPlatforms {

struct GameCenterAuth {
    std::string PlayerId;
    std::string BundleId;
    std::string Name;
    std::string PublicKeyUrl;
    std::string Signature;
    std::string Salt;
    std::uint64_t Timestamp = 0;
};

// The members the backend checks: "Timestamp", "BundleId", "PlayerId", "Signature", "Salt",
// "PublicKeyUrl" in this order; the name is not sent.
void to_json(Json::Value& out, const GameCenterAuth& auth);
// The same as compact JSON.
std::string ToRequestBody(const GameCenterAuth& auth);

class GameCenterProvider final : public SocialProvider<GameCenterAuth> {
  public:
    Async::Task<std::optional<GameCenterAuth>> GetAuthData() override;
    Async::Task<std::optional<std::string>> GetUserId() override;
    Async::Task<Engine::Net::WebRequestResult> ProcessWithServeAuthData(RequestCallback callback) override;
};

}  // namespace SocialPlatforms
