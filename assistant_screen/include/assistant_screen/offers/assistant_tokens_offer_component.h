#pragma once
// The chat's mini shop: a panel with one watch-a-video card that the chat screen shows while it
// has run out of tokens and hides once tokens are back. A press on the card shows the rewarded
// video under the loader alert; a watched video grants the per-video amount through the reward
// presentation. When no video can be had the card says so, kindly, and can be pressed again.
//
// A plain object, one per chat screen container, bound by AssistantTokensOfferComponentInstaller
// with the panel's object and card; the card record is read once, when it is made.
#include <memory>
#include <string>

#include "ads_analytics/ads_monetization/i_ads_monetization_service.h"
#include "assistant/tokens/i_tokens_service.h"
#include "assistant_screen/offers/assistant_shop_item.h"
#include "assistant_screen/offers/tokens_offer_card_data.h"
#include "async/task.h"
#include "di/installer.h"
#include "engine/disposable.h"
#include "engine/objects/game_object.h"
#include "engine/objects/ref.h"
#include "foundation/services/analytics/i_analytics_service.h"
#include "foundation/services/remote_config/i_remote_config_service.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/queue_navigator.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen {

class AssistantTokensOfferComponent final
    : public System::IDisposable,
      public std::enable_shared_from_this<AssistantTokensOfferComponent> {
  public:
    // The panel's object and its card are bound under this id.
    static constexpr char PanelId[] = "TOKENS_OFFER_PANEL";
    static constexpr char AdsShopItemDataKey[] = "adsShopItemData";
    static constexpr char Placement[] = "assistant_mini_shop";

    using Interfaces = Di::Interfaces<System::IDisposable>;
    using Inject = Di::Args<Services::RemoteConfig::IRemoteConfigService,
                            Game::Services::AdsMonetization::IAdsMonetizationService,
                            Services::Tokens::ITokensService, Services::Analytics::IAnalyticsService,
                            Di::Id<Zorbin::Navigation::QueueNavigator, UI::NavigatorsIds::AlertsNavigator>,
                            Di::Id<Engine::GameObject, PanelId>, Di::Id<AdsAssistantShopItem, PanelId>>;

    AssistantTokensOfferComponent(
        std::shared_ptr<Services::RemoteConfig::IRemoteConfigService> remoteConfigService,
        std::shared_ptr<Game::Services::AdsMonetization::IAdsMonetizationService> adsMonetizationService,
        std::shared_ptr<Services::Tokens::ITokensService> tokensService,
        std::shared_ptr<Services::Analytics::IAnalyticsService> analyticsService,
        std::shared_ptr<Zorbin::Navigation::QueueNavigator> alertsNavigator,
        std::shared_ptr<Engine::GameObject> panel, std::shared_ptr<AdsAssistantShopItem> adsShopItem);

    // Sends "offer_tokens" "show", sets the card up from the record and shows the panel.
    void Show();
    void Hide();
    bool IsShown() const;

    const Engine::Ref<AdsAssistantShopItem>& AdsShopItem() const noexcept { return adsShopItem; }

    // Detaches from the card.
    void Dispose() override;

  private:
    void OnCardClick(ShopCardClick click);
    Async::Task<> TryReceiveOffer(Services::Tokens::TokenType type, std::string offerId);

    std::shared_ptr<Services::RemoteConfig::IRemoteConfigService> remoteConfigService;
    std::shared_ptr<Game::Services::AdsMonetization::IAdsMonetizationService> adsMonetizationService;
    std::shared_ptr<Services::Tokens::ITokensService> tokensService;
    std::shared_ptr<Services::Analytics::IAnalyticsService> analyticsService;
    std::shared_ptr<Zorbin::Navigation::QueueNavigator> alertsNavigator;
    Engine::Ref<Engine::GameObject> panel;
    Engine::Ref<AdsAssistantShopItem> adsShopItem;
    UI::Navigation::Screens::TokensOffer::TokensOfferCardData adsItemData;
    bool disposed = false;
};

// Binds the panel (an object that carries an AdsAssistantShopItem in its tree) and the component,
// made when the container is built.
class AssistantTokensOfferComponentInstaller final : public Di::Installer {
  public:
    explicit AssistantTokensOfferComponentInstaller(Engine::Ref<Engine::GameObject> panel)
        : panel(std::move(panel)) {}
    void InstallBindings(Di::Container& container) override;

  private:
    Engine::Ref<Engine::GameObject> panel;
};

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen
