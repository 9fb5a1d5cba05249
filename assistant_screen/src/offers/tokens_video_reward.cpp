/*
 * Formats the token reward for display and exchanges a rewarded video for tokens, granting them
 * only after the video is reported as watched.
 */
#include "assistant_screen/offers/tokens_video_reward.h"

#include "ads_analytics/ads_monetization/rewardable_video_placements.h"
#include "foundation/utils/convert_to_value_with_postfix.h"

namespace UI::Navigation::Screens::TokensOffer {

std::string VideoRewardText(Services::Tokens::ITokensService& tokensService) {
    return Utils::ConvertToValueWithPostfix::ConvertToText(tokensService.VideoReward());
}

// The arguments are taken by value so that the coroutine owns the services and the placement
// across its waits. An exception from either wait reaches the awaiting caller.
Async::Task<bool> WatchVideoForTokens(
    std::shared_ptr<Game::Services::AdsMonetization::IAdsMonetizationService> ads,
    std::shared_ptr<Services::Tokens::ITokensService> tokensService, std::string placement) {
    auto parameters = Services::Analytics::MakeParameters(
        {{"placement", placement}, {"product", std::string("tokens_for_rw")}});
    const bool watched = co_await ads->TryShowRewarded(
        Game::Services::AdsMonetization::RewardableVideoPlacements::Tokens, parameters);
    if (!watched) co_return false;
    co_await tokensService->RewardForVideo();
    co_return true;
}

}  // namespace UI::Navigation::Screens::TokensOffer
