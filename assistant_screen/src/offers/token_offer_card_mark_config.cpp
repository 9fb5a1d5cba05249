/*
 * Finds the mark configuration for a type by a linear search; the first match wins, and an
 * unlisted type gets a default-constructed configuration instead of an error.
 */
#include "assistant_screen/offers/token_offer_card_mark_config.h"

#include <algorithm>

namespace UI::Navigation::Screens::TokensOffer {

TokenOfferCardMarkConfig TokenOfferCardMarkConfigSet::GetMarkConfig(TokenOfferCardMarkType type) const {
    const auto found =
        std::find_if(markConfigs.begin(), markConfigs.end(),
                     [type](const TokenOfferCardMarkConfig& config) { return config.type == type; });
    return found == markConfigs.end() ? TokenOfferCardMarkConfig{} : *found;
}

}  // namespace UI::Navigation::Screens::TokensOffer
