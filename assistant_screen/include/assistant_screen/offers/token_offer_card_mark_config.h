#pragma once
// The looks of the cards' marks by mark type.
#include <memory>
#include <vector>

#include "assistant_screen/offers/tokens_offer_card_data.h"
#include "engine/math/color.h"
#include "engine/ui/render_assets.h"

namespace UI::Navigation::Screens::TokensOffer {

struct TokenOfferCardMarkConfig {
    TokenOfferCardMarkType type = TokenOfferCardMarkType::None;
    std::shared_ptr<Engine::Sprite> sprite;
    std::shared_ptr<Engine::Sprite> spriteIcon;
    Engine::Color outlineColor{0, 0, 0, 0};
};

struct TokenOfferCardMarkConfigSet {
    std::vector<TokenOfferCardMarkConfig> markConfigs;

    // The first entry of the type; without one an empty record (type None, no images, colour all
    // zero).
    TokenOfferCardMarkConfig GetMarkConfig(TokenOfferCardMarkType type) const;
};

}  // namespace UI::Navigation::Screens::TokensOffer
