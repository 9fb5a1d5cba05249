/*
 * Sets up the cards of the tokens offer screen: the coloured mark, the description lines, the
 * video button and the note for when no video can be had. Initialize stores the record first, then
 * draws the mark and the lines from it, and the ads card finishes by wiring its button. Clicks are
 * raised with the type and offer id of the stored record, so they follow the latest Initialize.
 */
#include "assistant_screen/offers/tokens_offer_card.h"

#include "assistant_screen/offers/tokens_video_reward.h"
#include "di/container.h"
#include "foundation/utils/placeholder_text.h"

namespace UI::Navigation::Screens::TokensOffer {

void TokensOfferCardMark::SetFields(Engine::Ref<Engine::GameObject> markContainer,
                                    Engine::Ref<Engine::UI::Image> markView,
                                    Engine::Ref<Engine::UI::Text> markTextComponent,
                                    Engine::Ref<Engine::UI::Text> outline) {
    this->markContainer = std::move(markContainer);
    this->markView = std::move(markView);
    this->markTextComponent = std::move(markTextComponent);
    this->outline = std::move(outline);
}

void TokensOfferCardMark::Setup(bool isHasMark, const std::string& markText,
                                std::shared_ptr<Engine::Sprite> markSprite, Engine::Color outlineColor) {
    // Switched in both cases, so setting up an unmarked record hides a mark left by the previous
    // one.
    if (markContainer) markContainer->SetActive(isHasMark);
    if (!isHasMark) return;
    if (markTextComponent) markTextComponent->SetText(markText);
    if (outline) {
        // The outline is a label of its own and has to carry the same string as the text in front
        // of it.
        outline->SetText(markText);
        outline->SetColor(outlineColor);
    }
    // The ribbon wears the mark's colour, so a mark without configuration shows none.
    if (markView) {
        markView->SetSprite(std::move(markSprite));
        markView->SetColor(outlineColor);
    }
}

void TokensOfferCard::SetCardFields(std::vector<FeatureDescriptionView> descriptionTexts,
                                    Engine::Ref<TokensOfferCardMark> mark) {
    this->descriptionTexts = std::move(descriptionTexts);
    this->mark = std::move(mark);
}

void TokensOfferCard::Initialize(TokensOfferCardData data, const TokenOfferCardMarkConfig& markConfig) {
    tokenData = std::move(data);
    // SetupMark takes the type and text from tokenData, so the record has to be stored before this
    // call.
    SetupMark(markConfig);
    SetupFeatureDescriptions(tokenData);
}

void TokensOfferCard::SetupMark(const TokenOfferCardMarkConfig& markConfig) {
    if (!mark) return;
    // The mark's text has no value to carry: its placeholder is emptied, nothing else is read.
    mark->Setup(tokenData.markType != TokenOfferCardMarkType::None,
                Utils::FillPlaceholder(tokenData.markText, ""), markConfig.sprite, markConfig.outlineColor);
}

void TokensOfferCard::SetupFeatureDescriptions(const TokensOfferCardData&) {}

void TokensOfferCard::RaiseCardClick() {
    _onCardClick.Invoke({tokenData.type, tokenData.offerId});
}

void AdsTokensOfferCard::SetAdsFields(Engine::Ref<Engine::UI::Button> adsButton,
                                      Engine::Ref<Engine::GameObject> blink,
                                      Engine::Ref<Engine::GameObject> unavailableNote) {
    // Set the button before the first Initialize: this only stores it, and the listener is added
    // once, to the button held then.
    this->adsButton = std::move(adsButton);
    this->blink = std::move(blink);
    this->unavailableNote = std::move(unavailableNote);
}

void AdsTokensOfferCard::Inject(Di::Container& container) {
    tokensService = container.Resolve<Services::Tokens::ITokensService>();
}

void AdsTokensOfferCard::Initialize(TokensOfferCardData data, const TokenOfferCardMarkConfig& markConfig) {
    TokensOfferCard::Initialize(std::move(data), markConfig);
    // Leaves listening false, so a later call can still add the listener once a button is set.
    if (!adsButton) return;
    // Decided on each call, so a card reused for another type of offer loses its button and gets
    // it back for a free one.
    adsButton->GameObject().SetActive(tokenData.type == Services::Tokens::TokenType::Free);
    // Once, however often the card is set up: one press is one click.
    if (!listening) adsButton->OnClick().AddListener({this, &AdsTokensOfferCard::OnAdsButtonClick});
    listening = true;
}

void AdsTokensOfferCard::SetupFeatureDescriptions(const TokensOfferCardData& data) {
    // Worked out once for all lines. Without a tokens service it is empty, and the placeholder is
    // filled with nothing.
    const auto amount = tokensService ? VideoRewardText(*tokensService) : std::string();
    // Views without a line keep their template text; lines without a view are not shown. An
    // empty list, as in the local default record, is a card with its own texts.
    for (std::size_t i = 0; i < descriptionTexts.size() && i < data.featureDescriptions.size(); ++i) {
        // A blank line in the record has no fallback here, unlike on the assistant's card, where
        // it gives way to descriptionFormat.
        if (descriptionTexts[i].text)
            descriptionTexts[i].text->SetText(Utils::FillPlaceholder(data.featureDescriptions[i], amount));
    }
}

void AdsTokensOfferCard::SetVideoUnavailable(bool unavailable) {
    if (unavailableNote) unavailableNote->SetActive(unavailable);
}

bool AdsTokensOfferCard::IsVideoUnavailable() const {
    return unavailableNote && unavailableNote->ActiveSelf();
}

Engine::Ref<Engine::RectTransform> AdsTokensOfferCard::RectTransform() const {
    return GetComponent<Engine::RectTransform>();
}

void AdsTokensOfferCard::OnDestroy() {
    // The button may have been set without Initialize ever running, and then there is no listener
    // to remove.
    if (adsButton && listening)
        adsButton->OnClick().RemoveListener({this, &AdsTokensOfferCard::OnAdsButtonClick});
}

}  // namespace UI::Navigation::Screens::TokensOffer
