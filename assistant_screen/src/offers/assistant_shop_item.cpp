/*
 * Fills an offer card with texts from its data record and turns a press on its button into a click
 * event carrying the record's type and offer id. The base class keeps the record and the button
 * listener, while the ads class writes the texts and switches the glow and the unavailable note.
 * Views have to be set before Initialize, because it writes only to those present at that moment.
 */
#include "assistant_screen/offers/assistant_shop_item.h"

#include "assistant_screen/offers/tokens_video_reward.h"
#include "di/container.h"
#include "foundation/utils/placeholder_text.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

namespace {
// A blank remote text leaves the template's own in place.
void SetTextUnlessBlank(const Engine::Ref<Engine::UI::Text>& label, const std::string& text) {
    if (label && !text.empty()) label->SetText(text);
}
}  // namespace

void AssistantShopItem::SetFields(Engine::Ref<Engine::UI::Button> button,
                                  Engine::Ref<Engine::UI::Text> descriptionText,
                                  Engine::Ref<Engine::UI::Text> captionText, std::string descriptionFormat) {
    // Set by the template's builder, possibly after Awake has run: the listener follows the button.
    if (this->button) this->button->OnClick().RemoveListener({this, &AssistantShopItem::OnCardButtonClick});
    this->button = std::move(button);
    if (this->button) this->button->OnClick().AddListener({this, &AssistantShopItem::OnCardButtonClick});
    this->descriptionText = std::move(descriptionText);
    this->captionText = std::move(captionText);
    this->descriptionFormat = std::move(descriptionFormat);
}

void AssistantShopItem::OnDestroy() {
    // The listener holds a plain pointer to this item, so it has to go before the item does.
    if (button) button->OnClick().RemoveListener({this, &AssistantShopItem::OnCardButtonClick});
}

void AssistantShopItem::Initialize(TokensOfferCardData data) {
    itemData = std::move(data);
    // The stored record is passed on, since data has been moved from.
    SetupFeatureDescriptions(itemData);
}

void AssistantShopItem::SetupFeatureDescriptions(const TokensOfferCardData&) {}

void AssistantShopItem::OnCardButtonClick() {
    _onCardClick.Invoke({itemData.type, itemData.offerId});
}

void AdsAssistantShopItem::SetAdsFields(Engine::Ref<Engine::GameObject> glow,
                                        Engine::Ref<Engine::UI::Text> adsText,
                                        Engine::Ref<Engine::GameObject> unavailableNote) {
    this->glow = std::move(glow);
    this->adsText = std::move(adsText);
    this->unavailableNote = std::move(unavailableNote);
}

void AdsAssistantShopItem::Inject(Di::Container& container) {
    tokensService = container.Resolve<Services::Tokens::ITokensService>();
}

void AdsAssistantShopItem::Initialize(TokensOfferCardData data) {
    AssistantShopItem::Initialize(std::move(data));
    // Reads itemData, not data, which the base call has taken. A blank field leaves the label as
    // it is, so on a second call that may be the previous record's text.
    SetTextUnlessBlank(captionText, itemData.newPrice);
    SetTextUnlessBlank(adsText, itemData.markText);
}

void AdsAssistantShopItem::SetupFeatureDescriptions(const TokensOfferCardData& data) {
    // Only the first line of the record counts: a list of "" and "Hello" still falls back to
    // descriptionFormat.
    if (!descriptionText) return;
    // The record's first line, else the card's own; either as a text with one placeholder.
    const auto& format = data.featureDescriptions.empty() || data.featureDescriptions.front().empty()
                             ? descriptionFormat
                             : data.featureDescriptions.front();
    // Without a tokens service the placeholder is filled with an empty string.
    const auto amount =
        tokensService ? UI::Navigation::Screens::TokensOffer::VideoRewardText(*tokensService) : std::string();
    descriptionText->SetText(Utils::FillPlaceholder(format, amount));
}

void AdsAssistantShopItem::SetGlowActive(bool active) {
    if (glow) glow->SetActive(active);
}

void AdsAssistantShopItem::SetVideoUnavailable(bool unavailable) {
    if (unavailableNote) unavailableNote->SetActive(unavailable);
}

bool AdsAssistantShopItem::IsVideoUnavailable() const {
    // With no note this is false, even right after SetVideoUnavailable(true).
    return unavailableNote && unavailableNote->ActiveSelf();
}

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
