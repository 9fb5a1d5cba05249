#pragma once
// The names under which the ads policy shows rewarded videos.

namespace Game::Services::AdsMonetization {

struct RewardableVideoPlacements {
    // Every video that earns tokens.
    static constexpr char Tokens[] = "Tokens";
};

}  // namespace Game::Services::AdsMonetization
