/*
 * Lets a test drive the free-token offers from a tap to the granted tokens. The world owns the
 * scripted services through shared pointers and binds those same objects into the project, so
 * changing a flag or a balance during a test takes effect at once. A test stores its records,
 * calls ComposeOffers, and then either composes the mini shop or presents the offer screen. Taps
 * go through the event system, and the outcome is read from the recorded ads, the balance, the
 * analytics events and the alert on top. The chat context is a child of the project's container
 * and is released before it.
 */
#pragma once
// The shell's world with what the free-token offers stand on: the offers navigator with the offer
// screen's drawn template, a chat-scene context holding the mini shop panel, and scriptable remote
// configuration, ads policy, token economy and analytics. The canvas is scaled from the shell's
// reference resolution, as on a phone.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads_analytics/ads_monetization/i_ads_monetization_service.h"
#include "assistant/tokens/i_tokens_service.h"
#include "assistant_screen/offers/assistant_tokens_offer_component.h"
#include "assistant_screen/offers/offers_templates.h"
#include "assistant_screen/offers/tokens_offer_screen.h"
#include "async/completion_source.h"
#include "async/waits.h"
#include "di/injection.h"
#include "foundation/testing/null_analytics_service.h"
#include "foundation/testing/scripted_remote_config.h"
#include "shell_test_world.h"
#include "ui/shell/modals/loader_alert.h"

namespace OffersTest {

using namespace Zorbin::Navigation;
using Parameters = std::map<std::string, std::string>;
using UI::Navigation::Scenes::Main::Screens::AssistantScreen::AssistantTokensOfferComponent;
using UI::Navigation::Scenes::Main::Screens::AssistantScreen::AssistantTokensOfferComponentInstaller;
using UI::Navigation::Screens::TokensOffer::TokensOfferScreen;
using UI::Navigation::Screens::TokensOffer::TokensOfferScreenPresenter;

// Turns typed values into text so that expectations can be written as plain strings. Null
// parameters become an empty map.
inline Parameters Texts(const Services::Analytics::AnalyticsParametersPtr& parameters) {
    Parameters texts;
    if (parameters)
        for (const auto& [key, value] : *parameters) texts[key] = value.ToText();
    return texts;
}

// Equality covers the category, the action and the full parameter map, so lists of events can be
// compared directly, order included.
struct Event {
    std::string category, action;
    Parameters parameters;
    bool operator==(const Event&) const = default;
};

// Keeps events in the order they were tracked. The second set of parameters is dropped, so tests
// cannot see it.
class RecordingAnalytics final : public Services::Analytics::Testing::NullAnalyticsService {
  public:
    void TrackEvent(const std::string& category, const std::string& action,
                    Services::Analytics::AnalyticsParametersPtr parameters,
                    Services::Analytics::AnalyticsParametersPtr) override {
        events.push_back({category, action, Texts(parameters)});
    }
    std::vector<Event> events;
};

// Without a video by default, as the app's interim policy; with `hasVideo` a video is watched to
// the end at once, or when the test finishes it with `holdVideo`.
class ScriptedAds final : public Game::Services::AdsMonetization::IAdsMonetizationService {
  public:
    void Bootstrap() override {}
    Async::Task<bool> TryShowInterstitial(std::string, bool) override { return Async::FromResult(false); }
    Async::Task<bool> TryShowRewarded(std::string placement,
                                      Services::Analytics::AnalyticsParametersPtr parameters) override {
        // Recorded before the outcome is decided, so a refused request is listed as well.
        rewarded.emplace_back(std::move(placement), Texts(parameters));
        if (!hasVideo) return Async::FromResult(false);
        if (!holdVideo) return Async::FromResult(true);
        // Each held video gets a source of its own, so a retry does not meet the result of the try
        // before it.
        playing = std::make_shared<Async::CompletionSource<bool>>();
        return playing->Task();
    }
    // Needs a held video that has already been requested, since the source does not exist before
    // that. Passing false stands for a video closed early.
    void FinishVideo(bool watched = true) { playing->TrySetResult(watched); }

    bool hasVideo = false;
    // Has an effect only together with hasVideo; without a video the request is refused before
    // this is looked at.
    bool holdVideo = false;
    std::shared_ptr<Async::CompletionSource<bool>> playing;
    std::vector<std::pair<std::string, Parameters>> rewarded;
};

// A balance the test sets; the reward is added a frame after it was asked for, as a presentation
// that the child closes at once would add it.
class ScriptedTokens final : public Services::Tokens::ITokensService {
  public:
    using TokenType = Services::Tokens::TokenType;
    using TokensUpdateReason = Services::Tokens::TokensUpdateReason;

    Utils::Events::Event<Services::Tokens::TokensUpdateData>& TokenUpdate() override { return update; }
    Async::Task<System::TimeSpan> GetRestorationTimeLeft() override { co_return System::TimeSpan(); }
    // The order is what tests rely on: the request is counted, onReward runs while the balance is
    // still the old one, and the tokens arrive a frame later. Code that looks at the balance
    // straight after asking therefore sees no reward yet.
    Async::Task<> RewardForVideo() override {
        ++rewardsAsked;
        if (onReward) onReward();
        co_await Async::NextFrame();
        AddTokens(TokenType::Free, videoReward, TokensUpdateReason::Advertisement);
    }
    void SetUnlimitedTokens(bool) override {}
    System::DateTime RestorationTime() override { return {}; }
    std::int32_t GetTokens() override { return balance; }
    // The one change that notifies listeners, and it passes them the new total rather than the
    // difference: adding 888 to 100 sends 988. The token type makes no difference to the balance.
    void AddTokens(TokenType, std::int32_t value, TokensUpdateReason reason) override {
        balance += value;
        update.Invoke({balance, reason});
    }
    // Sets the balance silently, as spending does, so listeners to the update event hear of
    // neither.
    void SetTokens(TokenType, std::int32_t value) override { balance = value; }
    bool UnlimitedTokens() override { return false; }
    void SpendTokens(std::int32_t tokens) override { balance -= tokens; }
    Async::Task<> Bootstrap() override { co_return; }
    // Zero counts as out of tokens, and so does a balance that spending has taken below zero.
    bool IsAvailable() override { return balance > 0; }
    std::int32_t VideoReward() override { return videoReward; }

    // Starts with no tokens, the state in which the offers are needed.
    std::int32_t balance = 0;
    std::int32_t videoReward = 888;
    int rewardsAsked = 0;
    std::function<void()> onReward;
    Utils::Events::InvokableEvent<Services::Tokens::TokensUpdateData> update;
};

class OffersWorld : public ShellTest::ShellWorld {
  protected:
    OffersWorld() {
        // Fixes a portrait screen before the canvas scaling is set up, so layout and tap positions
        // do not depend on the size an earlier test left behind.
        Engine::Screen::SetSize(1080, 1920);
        UI::Shell::Templates::ScaleWithScreen(canvas->GameObject());
        // The facade's local default.
        SetRecord("tokensOfferCloseButtonDelay", "2");
    }
    // Ends the chat context while the other members and the base world are still whole. Left to
    // the members' own order, the panel reference, declared later, would go first.
    ~OffersWorld() override { chat.reset(); }

    // The project with the offers navigator; then the chat scene with the panel under `chatRoot`.
    void ComposeOffers() {
        // The navigator and its screen template are registered before Compose, which builds the
        // project they belong to.
        AddNavigator<StackNavigatorInstaller>(
            UI::NavigatorsIds::RootOffers,
            {UI::Navigation::Screens::TokensOffer::Templates::TokensOfferScreen()});
        Compose([this](Di::Context& context) {
            context.AddBindings([this](Di::Container& c) {
                c.Bind<Services::RemoteConfig::IRemoteConfigService>().FromInstance(remote);
                c.Bind<Game::Services::AdsMonetization::IAdsMonetizationService>().FromInstance(ads);
                c.Bind<Services::Tokens::ITokensService>().FromInstance(tokens);
                c.Bind<Services::Analytics::IAnalyticsService>().FromInstance(analytics);
            });
            context.AddInstaller<UI::Navigation::Screens::TokensOffer::TokensOfferInstaller>();
        });
        // Available only once the project is composed, so offers and presenter are null until
        // ComposeOffers has run.
        offers = app.Container().ResolveId<StackNavigator>(UI::NavigatorsIds::RootOffers);
        presenter = app.Container().Resolve<TokensOfferScreenPresenter>();
        // Samples the loader at the instant the reward is requested; by the time the test gets
        // control back, the loader may have closed.
        tokens->onReward = [this] { loaderAtReward = LoaderShows(); };
        loop.RunFrame();
    }

    // The chat screen's part: the drawn panel in a scene context of its own.
    std::shared_ptr<AssistantTokensOfferComponent> ComposeMiniShop() {
        // With anchors from 0 to 1 and no size difference, the root fills the canvas at whatever
        // size the canvas has. It becomes the first child, which places it behind its siblings.
        auto chatRoot = Engine::GameObject::CreateRect("ChatScreen", canvas->Transform());
        auto rect = chatRoot->GetComponent<Engine::RectTransform>();
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetSizeDelta({0, 0});
        chatRoot->Transform().SetAsFirstSibling();
        panel = UI::Navigation::Screens::TokensOffer::Templates::TokensOfferPanel(chatRoot->Transform());
        // The project's container is the parent, so the panel's components find the scripted
        // services there while the shop's own bindings end with this context.
        chat = std::make_unique<Di::Context>("Chat", app.ContainerPtr());
        chat->AddInstaller<AssistantTokensOfferComponentInstaller>(panel);
        chat->Install();
        // The template builds the panel's components outside the container, so they are injected
        // by hand, inactive ones included. This has to happen after Install, which supplies the
        // bindings, and before Initialize, which may already use the components.
        auto inject = Di::InjectFrom(chat->ContainerPtr());
        for (auto& component : panel->GetComponentsInChildren<Engine::Component>(true)) inject(*component);
        chat->Initialize();
        loop.RunFrame();
        return chat->Container().Resolve<AssistantTokensOfferComponent>();
    }

    // Replaces an earlier value for the key. For the mini shop's card, call it before
    // ComposeMiniShop, as showing the shop does not read the record again.
    void SetRecord(const std::string& key, const std::string& json) {
        remote->values[key] = Services::RemoteConfig::ParameterVariant(json);
    }

    // Looks at the current alert alone. With no alert the cast yields null and the answer is
    // false.
    bool LoaderShows() const {
        return dynamic_cast<UI::Shell::LoaderAlert*>(alerts->Current().Lock().get()) != nullptr;
    }
    // Gives an empty reference when no offer is open or the top screen is of another kind.
    Engine::Ref<TokensOfferScreen> TopOffer() const {
        return Engine::Ref<TokensOfferScreen>(
            dynamic_cast<TokensOfferScreen*>(offers->Current().Lock().get()));
    }
    // The short run lets the tap's follow-up work, such as a refused video, finish before the test
    // checks it. A held video or a longer wait needs more running by the test.
    void Tap(const Engine::Ref<Engine::UI::Button>& button) {
        ui.Tap(button);
        loop.RunFor(0.2);
    }
    // Leaves out events of other categories, so unrelated tracking does not disturb an exact
    // comparison.
    std::vector<Event> OfferEvents() const {
        std::vector<Event> found;
        for (const auto& event : analytics->events)
            if (event.category == "offer_tokens") found.push_back(event);
        return found;
    }

    std::shared_ptr<Services::RemoteConfig::Testing::ScriptedRemoteConfig> remote =
        std::make_shared<Services::RemoteConfig::Testing::ScriptedRemoteConfig>();
    std::shared_ptr<ScriptedAds> ads = std::make_shared<ScriptedAds>();
    std::shared_ptr<ScriptedTokens> tokens = std::make_shared<ScriptedTokens>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<StackNavigator> offers;
    std::shared_ptr<TokensOfferScreenPresenter> presenter;
    // The sole owner, so resetting it ends the chat scene while the panel's objects stay on the
    // canvas.
    std::unique_ptr<Di::Context> chat;
    Engine::Ref<Engine::GameObject> panel;
    // Empty until a reward is requested, which keeps "not asked" apart from "asked without the
    // loader".
    std::optional<bool> loaderAtReward;
};

}  // namespace OffersTest
