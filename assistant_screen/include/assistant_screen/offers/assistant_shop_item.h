#pragma once
// The card of the chat's mini shop. A press raises OnCardClick with the record's type and id; the
// panel decides what it leads to.
#include <memory>
#include <string>

#include "assistant/tokens/i_tokens_service.h"
#include "assistant_screen/offers/tokens_offer_card_data.h"
#include "di/injection.h"
#include "di/scene_loader.h"
#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "engine/objects/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "foundation/utils/events.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

struct ShopCardClick {
    Services::Tokens::TokenType type = Services::Tokens::TokenType::Free;
    std::string offerId;
};

class AssistantShopItem : public Engine::Behaviour {
  public:
    using TokensOfferCardData = UI::Navigation::Screens::TokensOffer::TokensOfferCardData;

    // Template fields. `descriptionFormat` is the description shown when the record has no line.
    void SetFields(Engine::Ref<Engine::UI::Button> button, Engine::Ref<Engine::UI::Text> descriptionText,
                   Engine::Ref<Engine::UI::Text> captionText, std::string descriptionFormat);

    // Stores the record and sets the card's texts from it.
    virtual void Initialize(TokensOfferCardData itemData);
    Utils::Events::Event<ShopCardClick>& OnCardClick() { return _onCardClick; }

    const TokensOfferCardData& ItemData() const noexcept { return itemData; }
    const Engine::Ref<Engine::UI::Button>& Button() const noexcept { return button; }
    const Engine::Ref<Engine::UI::Text>& DescriptionText() const noexcept { return descriptionText; }
    const Engine::Ref<Engine::UI::Text>& CaptionText() const noexcept { return captionText; }

  protected:
    virtual void SetupFeatureDescriptions(const TokensOfferCardData& itemData);
    virtual void OnCardButtonClick();

    void OnDestroy() override;

    Engine::Ref<Engine::UI::Button> button;
    Engine::Ref<Engine::UI::Text> descriptionText;
    Engine::Ref<Engine::UI::Text> captionText;
    std::string descriptionFormat;
    TokensOfferCardData itemData;

  private:
    Utils::Events::InvokableEvent<ShopCardClick> _onCardClick;
};

// The watch-a-video card: its description carries the per-video amount.
class AdsAssistantShopItem final : public AssistantShopItem, public Di::IInjectable {
  public:
    // Template fields: the glow behind the card, the mark's text, and the note shown when no video
    // could be had.
    void SetAdsFields(Engine::Ref<Engine::GameObject> glow, Engine::Ref<Engine::UI::Text> adsText,
                      Engine::Ref<Engine::GameObject> unavailableNote);
    void Inject(Di::Container& container) override;

    void Initialize(TokensOfferCardData itemData) override;
    void SetGlowActive(bool active);
    // The friendly "no video right now" state; the card stays pressable.
    void SetVideoUnavailable(bool unavailable);
    bool IsVideoUnavailable() const;

    const Engine::Ref<Engine::UI::Text>& AdsText() const noexcept { return adsText; }

  protected:
    void SetupFeatureDescriptions(const TokensOfferCardData& itemData) override;

  private:
    std::shared_ptr<Services::Tokens::ITokensService> tokensService;
    Engine::Ref<Engine::GameObject> glow;
    Engine::Ref<Engine::UI::Text> adsText;
    Engine::Ref<Engine::GameObject> unavailableNote;
};

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
