#pragma once
// The drawn free-token offers, in the shell's look: the chat's mini shop panel and the tokens
// offer screen. Sizes are in the root canvas's reference pixels (1080 x 1920).
#include "assistant_screen/offers/token_offer_card_mark_config.h"
#include "engine/objects/game_object.h"
#include "engine/objects/ref.h"
#include "engine/objects/transform.h"
#include "ui/navigation/screen_template.h"

namespace UI::Navigation::Screens::TokensOffer::Templates {

// The mini shop panel along the bottom of `parent`, inactive, its card an AdsAssistantShopItem:
// the object AssistantTokensOfferComponentInstaller takes.
Engine::Ref<Engine::GameObject> TokensOfferPanel(Engine::Transform& parent);

// The offer screen for "RootOffersNavigator".
Zorbin::Navigation::ScreenTemplate TokensOfferScreen();

// The marks' looks: a coloured ribbon each.
TokenOfferCardMarkConfigSet CardMarkConfigs();

}  // namespace UI::Navigation::Screens::TokensOffer::Templates
