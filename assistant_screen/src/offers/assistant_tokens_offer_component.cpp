/*
 * Shows the tokens offer panel on request and runs the video reward when its card is pressed. The
 * constructor reads the card's record from the remote config and subscribes to the card, and Show
 * fills the card and reveals the panel. A click starts a coroutine that waits for the video behind
 * a loader and turns on the card's note if none was watched. Dispose ends the subscription and
 * keeps a coroutine still running from touching the card afterwards. The installer binds the panel
 * and the card under one id.
 */
#include "assistant_screen/offers/assistant_tokens_offer_component.h"

#include <stdexcept>

#include "assistant_screen/offers/tokens_video_reward.h"
#include "di/container.h"
#include "ui/shell/modals/loader_alert.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

AssistantTokensOfferComponent::AssistantTokensOfferComponent(
    std::shared_ptr<Services::RemoteConfig::IRemoteConfigService> remoteConfigService,
    std::shared_ptr<Game::Services::AdsMonetization::IAdsMonetizationService> adsMonetizationService,
    std::shared_ptr<Services::Tokens::ITokensService> tokensService,
    std::shared_ptr<Services::Analytics::IAnalyticsService> analyticsService,
    std::shared_ptr<Zorbin::Navigation::QueueNavigator> alertsNavigator,
    std::shared_ptr<Engine::GameObject> panel, std::shared_ptr<AdsAssistantShopItem> adsShopItem)
    : remoteConfigService(std::move(remoteConfigService)),
      adsMonetizationService(std::move(adsMonetizationService)),
      tokensService(std::move(tokensService)),
      analyticsService(std::move(analyticsService)),
      alertsNavigator(std::move(alertsNavigator)),
      panel(panel),
      adsShopItem(adsShopItem) {
    // Goes through this-> because the parameter of the same name has already been moved from. The
    // record is read once, so every Show uses the same one.
    adsItemData = UI::Navigation::Screens::TokensOffer::TokensOfferCardData::Read(*this->remoteConfigService,
                                                                                  AdsShopItemDataKey);
    if (this->adsShopItem)
        this->adsShopItem->OnCardClick().AddListener({this, &AssistantTokensOfferComponent::OnCardClick});
}

void AssistantTokensOfferComponent::Show() {
    // The placement is the only parameter: nothing about the child goes with it.
    analyticsService->TrackEvent("offer_tokens", "show",
                                 Services::Analytics::MakeParameters({{"placement", Placement}}));
    if (adsShopItem) {
        adsShopItem->SetVideoUnavailable(false);
        // Repeated on each Show so the texts are written anew, before the panel becomes visible.
        adsShopItem->Initialize(adsItemData);
    }
    if (panel) panel->SetActive(true);
}

void AssistantTokensOfferComponent::Hide() {
    if (panel) panel->SetActive(false);
}

bool AssistantTokensOfferComponent::IsShown() const {
    return panel && panel->ActiveSelf();
}

void AssistantTokensOfferComponent::Dispose() {
    if (disposed) return;
    disposed = true;
    if (adsShopItem)
        adsShopItem->OnCardClick().RemoveListener({this, &AssistantTokensOfferComponent::OnCardClick});
}

void AssistantTokensOfferComponent::OnCardClick(ShopCardClick click) {
    TryReceiveOffer(click.type, std::move(click.offerId)).Forget();
}

Async::Task<> AssistantTokensOfferComponent::TryReceiveOffer(Services::Tokens::TokenType type, std::string) {
    // Keeps the component alive while the coroutine is suspended, as the click handler does not
    // hold on to the task.
    auto self = shared_from_this();
    if (type != Services::Tokens::TokenType::Free) co_return;
    if (adsShopItem) adsShopItem->SetVideoUnavailable(false);
    auto loader = alertsNavigator->Enqueue<UI::Shell::LoaderAlert>();
    bool watched = false;
    try {
        watched = co_await UI::Navigation::Screens::TokensOffer::WatchVideoForTokens(
            adsMonetizationService, tokensService, Placement);
    } catch (...) {
        // The loader is removed on this path too, or an exception would leave it in the queue.
        alertsNavigator->Dequeue(loader);
        throw;
    }
    alertsNavigator->Dequeue(loader);
    // Dispose may have run during the wait, so the flag is checked before the card is touched.
    if (!watched && adsShopItem && !disposed) adsShopItem->SetVideoUnavailable(true);
}

void AssistantTokensOfferComponentInstaller::InstallBindings(Di::Container& container) {
    // Both checks come before the first binding, so a missing panel or card leaves nothing half
    // bound.
    auto object = panel.Lock();
    if (!object) throw std::invalid_argument("The tokens offer panel is missing");
    auto card = object->GetComponentInChildren<AdsAssistantShopItem>(true);
    if (!card) throw std::invalid_argument("The tokens offer panel has no card");
    container.Bind<Engine::GameObject>().WithId(AssistantTokensOfferComponent::PanelId).FromInstance(object);
    container.Bind<AdsAssistantShopItem>()
        .WithId(AssistantTokensOfferComponent::PanelId)
        .FromInstance(card.Lock());
    container.BindInterfacesAndSelfTo<AssistantTokensOfferComponent>().AsSingle().NonLazy();
}

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
