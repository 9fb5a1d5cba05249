#pragma once
// The Play Games sign-in provider, over the platform of sdk/play_games.h
// (Sdk::PlayGames::PlayGamesPlatform::Instance()).
#include <optional>
#include <string>

#include "profile/social/social_provider.h"

namespace SocialPlatforms {

class PlayGamesProvider final : public SocialProvider<std::string> {
public:
    Async::Task<std::optional<std::string>> GetAuthData() override;
    Async::Task<std::optional<std::string>> GetUserId() override;
    Async::Task<Engine::Net::WebRequestResult> ProcessWithServeAuthData(RequestCallback callback) override;
};

}  // namespace SocialPlatforms
