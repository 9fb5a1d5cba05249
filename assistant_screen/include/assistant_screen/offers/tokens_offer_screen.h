#pragma once
// The tokens offer screen on "RootOffersNavigator": the free-tokens card, drawn attention to by a
// repeating pulse of its cards and a shake of the free one, and a close button that shows only
// after a remote delay ("tokensOfferCloseButtonDelay", seconds). A video watched to the end gives
// the per-video amount; the screen's awaiter completes on close, true when a video was watched on
// it. When no video can be had the card says so, kindly, and can be pressed again.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads_analytics/ads_monetization/i_ads_monetization_service.h"
#include "assistant/tokens/i_tokens_service.h"
#include "assistant_screen/offers/token_offer_card_mark_config.h"
#include "assistant_screen/offers/tokens_offer_card.h"
#include "async/cancellation.h"
#include "async/completion_source.h"
#include "async/task.h"
#include "di/installer.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "foundation/services/analytics/i_analytics_service.h"
#include "foundation/services/remote_config/i_remote_config_service.h"
#include "tween/tween_base.h"
#include "ui/navigation/navigation_types.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/stack_navigator.h"
#include "ui/navigation/stack_screen.h"

namespace UI::Navigation::Screens::TokensOffer {

// The free card's type, under a name the screen's accessor of the same name does not hide.
using FreeTokensOfferCard = AdsTokensOfferCard;

class TokensOfferScreen final : public Zorbin::Navigation::StackScreen {
  public:
    static constexpr char PLACEMENT_ID[] = "TokensOfferScreen/PLACEMENT_ID";
    static constexpr char OfferAnalyticsCategory[] = "offer_tokens";
    static constexpr char FreeCardDataKey[] = "tokensOfferFreeCardData";
    static constexpr char CloseButtonDelayKey[] = "tokensOfferCloseButtonDelay";
    static constexpr char VideoPlacement[] = "tokens_offer";

    static Zorbin::Navigation::ContextDecorator GetContextDecorator(std::string placement);

    // Template fields.
    void SetFields(TokenOfferCardMarkConfigSet cardMarkConfigSet, Engine::Ref<Engine::UI::Button> closeButton,
                   Engine::Ref<Engine::UI::ScrollRect> scrollRect,
                   Engine::Ref<FreeTokensOfferCard> freeTokensCard,
                   std::vector<Engine::Ref<Engine::RectTransform>> animateTargets);

    void Inject(Di::Container& container) override;

    // Completes when the screen is closed: true when a video was watched to the end on it.
    Async::Task<bool> GetAwaiter() const { return awaiter.Task(); }

    const Engine::Ref<FreeTokensOfferCard>& AdsTokensOfferCard() const noexcept { return freeTokensCard; }
    const Engine::Ref<Engine::UI::Button>& CloseButton() const noexcept { return closeButton; }
    const std::string& Placement() const noexcept { return placement; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    Async::Task<> SetupCards();
    Async::Task<> ShowCloseButtonLater(Async::CancellationToken token);
    Async::Task<> PulseLoop(Async::CancellationToken token);
    Async::Task<> Shake(Async::CancellationToken token);
    void OnCardClick(OfferCardClick click);
    Async::Task<> TryReceiveOffer(Services::Tokens::TokenType type);
    void OnCloseButtonClick();
    Services::Analytics::AnalyticsParametersPtr PlacementParameters() const;

    std::shared_ptr<Services::RemoteConfig::IRemoteConfigService> remoteConfigService;
    std::shared_ptr<Game::Services::AdsMonetization::IAdsMonetizationService> adsMonetizationService;
    std::shared_ptr<Services::Tokens::ITokensService> tokensService;
    std::shared_ptr<Services::Analytics::IAnalyticsService> analyticsService;
    std::string placement;

    TokenOfferCardMarkConfigSet cardMarkConfigSet;
    Engine::Ref<Engine::UI::Button> closeButton;
    Engine::Ref<Engine::UI::ScrollRect> scrollRect;
    Engine::Ref<FreeTokensOfferCard> freeTokensCard;
    std::vector<Engine::Ref<Engine::RectTransform>> animateTargets;

    Async::CancellationTokenSource cts;
    // The last pulse of each target and the last shake, stopped with the screen.
    std::vector<Tween::TweenPtr> pulses;
    Tween::TweenPtr shake;
    bool result = false;
    bool closed = false;
    int closeButtonDelay = 2;
    Async::CompletionSource<bool> awaiter;
};

// Pushes the screen on the offers navigator.
class TokensOfferScreenPresenter final {
  public:
    using Inject = Di::Args<Di::Id<Zorbin::Navigation::StackNavigator, UI::NavigatorsIds::RootOffers>>;
    explicit TokensOfferScreenPresenter(std::shared_ptr<Zorbin::Navigation::StackNavigator> navigator)
        : navigator(std::move(navigator)) {}

    Engine::Ref<TokensOfferScreen> Present(const std::string& placement);
    // The event parameters are not used.
    Engine::Ref<TokensOfferScreen> Present(const std::string& placement,
                                           Services::Analytics::AnalyticsParametersPtr);

  private:
    std::shared_ptr<Zorbin::Navigation::StackNavigator> navigator;
};

class TokensOfferInstaller final : public Di::Installer {
  public:
    void InstallBindings(Di::Container& container) override;
};

}  // namespace UI::Navigation::Screens::TokensOffer
