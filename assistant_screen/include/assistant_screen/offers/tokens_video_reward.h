#pragma once
// What both free-token offers do when a card is pressed, and how they write the amount.
#include <memory>
#include <string>

#include "ads_analytics/ads_monetization/i_ads_monetization_service.h"
#include "assistant/tokens/i_tokens_service.h"
#include "async/task.h"

namespace UI::Navigation::Screens::TokensOffer {

// The per-video amount as the cards write it (888, 1.5K).
std::string VideoRewardText(Services::Tokens::ITokensService& tokensService);

// Shows the rewarded video of placement "Tokens" with the parameters "placement" = `placement`
// and "product" = "tokens_for_rw"; when it was watched to the end, grants the per-video amount
// through the reward presentation and completes after it. True when the video was watched.
Async::Task<bool> WatchVideoForTokens(
    std::shared_ptr<Game::Services::AdsMonetization::IAdsMonetizationService> ads,
    std::shared_ptr<Services::Tokens::ITokensService> tokensService, std::string placement);

}  // namespace UI::Navigation::Screens::TokensOffer
