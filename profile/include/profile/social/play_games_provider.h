#pragma once
// The Play Games sign-in provider, over the platform of sdk/play_games/play_games_platform.h
// (Sdk::PlayGames::PlayGamesPlatform::Instance(), read at every call). The body is
// {"code": server auth code}, indented; every call fetches a fresh code.
#include <chrono>
#include <optional>
#include <string>

#include "profile/social/social_provider.h"

namespace SocialPlatforms {

class PlayGamesProvider final : public SocialProvider<std::string> {
  public:
    // How long a sign-in or a code request may wait for the platform's answer; then the sign-in
    // gives no value and the code request no code.
    static constexpr std::chrono::seconds AuthTimeout{30};

    Async::Task<std::optional<std::string>> GetAuthData() override;
    Async::Task<std::optional<std::string>> GetUserId() override;
    Async::Task<Engine::Net::WebRequestResult> ProcessWithServeAuthData(RequestCallback callback) override;
};

}  // namespace SocialPlatforms
