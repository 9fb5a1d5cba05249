#pragma once
// The cards of the tokens offer screen and their mark.
#include <memory>
#include <string>
#include <vector>

#include "assistant/tokens/i_tokens_service.h"
#include "assistant_screen/offers/token_offer_card_mark_config.h"
#include "assistant_screen/offers/tokens_offer_card_data.h"
#include "di/injection.h"
#include "di/scene_loader.h"
#include "engine/math/color.h"
#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/utils/events.h"

namespace UI::Navigation::Screens::TokensOffer {

// The ribbon in a card's corner.
class TokensOfferCardMark final : public Engine::Behaviour {
  public:
    // Template fields; `outline` shows the same text in the outline colour behind it.
    void SetFields(Engine::Ref<Engine::GameObject> markContainer, Engine::Ref<Engine::UI::Image> markView,
                   Engine::Ref<Engine::UI::Text> markTextComponent, Engine::Ref<Engine::UI::Text> outline);

    // The container shows exactly when the card has a mark; then its text, outline colour and
    // image are set, the image tinted with the outline colour.
    void Setup(bool isHasMark, const std::string& markText, std::shared_ptr<Engine::Sprite> markSprite,
               Engine::Color outlineColor);

    const Engine::Ref<Engine::GameObject>& MarkContainer() const noexcept { return markContainer; }
    const Engine::Ref<Engine::UI::Image>& MarkView() const noexcept { return markView; }
    const Engine::Ref<Engine::UI::Text>& MarkText() const noexcept { return markTextComponent; }
    const Engine::Ref<Engine::UI::Text>& Outline() const noexcept { return outline; }

  private:
    Engine::Ref<Engine::GameObject> markContainer;
    Engine::Ref<Engine::UI::Image> markView;
    Engine::Ref<Engine::UI::Text> markTextComponent;
    Engine::Ref<Engine::UI::Text> outline;
};

// One description line's place on a card.
struct FeatureDescriptionView {
    Engine::Ref<Engine::UI::Text> text;
};

struct OfferCardClick {
    Services::Tokens::TokenType type = Services::Tokens::TokenType::Free;
    std::string offerId;
};

class TokensOfferCard : public Engine::Behaviour {
  public:
    // Template fields; the mark is optional.
    void SetCardFields(std::vector<FeatureDescriptionView> descriptionTexts,
                       Engine::Ref<TokensOfferCardMark> mark);

    virtual void Initialize(TokensOfferCardData tokenData, const TokenOfferCardMarkConfig& markConfig);
    Utils::Events::Event<OfferCardClick>& OnCardClick() { return _onCardClick; }

    const TokensOfferCardData& TokenData() const noexcept { return tokenData; }
    const std::vector<FeatureDescriptionView>& DescriptionTexts() const noexcept { return descriptionTexts; }
    const Engine::Ref<TokensOfferCardMark>& Mark() const noexcept { return mark; }

  protected:
    virtual void SetupMark(const TokenOfferCardMarkConfig& markConfig);
    virtual void SetupFeatureDescriptions(const TokensOfferCardData& tokenData);
    void RaiseCardClick();

    std::vector<FeatureDescriptionView> descriptionTexts;
    Engine::Ref<TokensOfferCardMark> mark;
    TokensOfferCardData tokenData;

  private:
    Utils::Events::InvokableEvent<OfferCardClick> _onCardClick;
};

// The free card: a video watched to the end gives the per-video amount.
class AdsTokensOfferCard final : public TokensOfferCard, public Di::IInjectable {
  public:
    // Template fields: the watch button, the object the tutorial makes blink, and the note shown
    // when no video could be had.
    void SetAdsFields(Engine::Ref<Engine::UI::Button> adsButton, Engine::Ref<Engine::GameObject> blink,
                      Engine::Ref<Engine::GameObject> unavailableNote);
    void Inject(Di::Container& container) override;

    void Initialize(TokensOfferCardData tokenData, const TokenOfferCardMarkConfig& markConfig) override;
    // The friendly "no video right now" state; the card stays pressable.
    void SetVideoUnavailable(bool unavailable);
    bool IsVideoUnavailable() const;

    Engine::Ref<Engine::RectTransform> RectTransform() const;
    const Engine::Ref<Engine::GameObject>& Blink() const noexcept { return blink; }
    const Engine::Ref<Engine::UI::Button>& AdsButton() const noexcept { return adsButton; }

  protected:
    void SetupFeatureDescriptions(const TokensOfferCardData& tokenData) override;
    void OnDestroy() override;

  private:
    void OnAdsButtonClick() { RaiseCardClick(); }

    std::shared_ptr<Services::Tokens::ITokensService> tokensService;
    Engine::Ref<Engine::UI::Button> adsButton;
    Engine::Ref<Engine::GameObject> blink;
    Engine::Ref<Engine::GameObject> unavailableNote;
    bool listening = false;
};

}  // namespace UI::Navigation::Screens::TokensOffer
