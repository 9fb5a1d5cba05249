// When the rate-us service queues its modal, and what a submitted rating does.
#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

#include "app/rate_us/rate_us_service.h"
#include "assistant/assistant_response_received.h"
#include "di/context.h"
#include "di/signal_bus.h"
#include "engine/log.h"
#include "engine/objects/objects.h"
#include "engine/storage/app_info.h"
#include "engine/storage/memory_preferences.h"
#include "engine/storage/preferences.h"
#include "engine/testing/ui_world.h"
#include "foundation/services/bootstrap/i_game_bootstrap_service.h"
#include "foundation/testing/null_analytics_service.h"
#include "foundation/testing/scripted_remote_config.h"
#include "tutorials/tutorial_signals.h"
#include "ui/modals/rate_us/rate_us_templates.h"
#include "ui/navigation/navigator_installer.h"

namespace AppTest {
namespace {

using Game::Services::Tutorial::TutorialStep;
using Game::Services::Tutorial::TutorialStepCompleted;
using Services::RateUs::RateUsService;
using Services::RemoteConfig::ParameterVariant;
using Services::TextSpeech::AssistantResponseReceived;
using ::testing::ElementsAre;

// Plays the app store for the service. It counts the review requests and keeps the opened
// addresses, so a test can tell which way a rating went.
class ScriptedStoreReview final : public Services::RateUs::IStoreReview {
  public:
    // The outcome of the review flow, read at each request, so a test may change it between two
    // ratings. With false the service falls back to the store page.
    bool flowStarts = false;
    int reviewRequests = 0;
    std::vector<std::string> storePages;

    Async::Task<bool> RequestReviewFlow() override {
        ++reviewRequests;
        return Async::FromResult(flowStarts);
    }
    void OpenStorePage(const std::string& address) override { storePages.push_back(address); }
};

class RateUsServiceTest : public UiTest::UiWorld {
  protected:
    RateUsServiceTest() {
        // The fixture's own store becomes the process-wide one and stays installed across every
        // Start. That is how a later run can find what an earlier one saved.
        Engine::Preferences::SetInstance(preferences);
        Engine::AppInfo::SetCurrent(Engine::AppInfo("1.0", "com.example.mooble"));
        auto canvasObject = Engine::GameObject::Create("RootCanvas");
        canvasObject->AddComponent<Engine::RectTransform>();
        canvas = canvasObject->AddComponent<Engine::UI::Canvas>();
        canvasObject->AddComponent<Engine::UI::GraphicRaycaster>();
        // With a minimum of 3, two stars are too few and three are enough. The reward of 7 differs
        // from every star count used below, so a reward cannot be mistaken for the rating.
        Set("rateusMinRating", 3);
        Set("rateusReward", 7);
        Set("rateusMaxImpressionsPerSession", 3);
    }
    ~RateUsServiceTest() override {
        // A test that never called Start has no context. The context goes first, while the
        // preferences it ran on are still installed; then the global is cleared so that the next
        // test does not inherit it.
        if (context) context->Dispose();
        Engine::Preferences::SetInstance(nullptr);
    }

    void Set(const std::string& key, std::int64_t value) { remote->values[key] = ParameterVariant(value); }
    // The placement is JSON text in a string parameter: the type picks the kind of moment and the
    // value narrows it, as type 3 with "5" means the fifth reply.
    void Place(const std::string& placement) {
        remote->values["rateUsPlacement"] = ParameterVariant(placement);
    }

    // A run of the app: a new context over the same preferences.
    void Start() {
        // The old run ends before the new one is built. The remote configuration, the store and
        // the preferences belong to the fixture and carry over; the navigator and the service are
        // resolved anew.
        if (context) context->Dispose();
        context = std::make_unique<Di::Context>("Project");
        auto object = Engine::GameObject::CreateRect("RootModals", canvas->Transform());
        auto installer = object->AddComponent<Zorbin::Navigation::QueueNavigatorInstaller>();
        installer->SetNavigatorId(UI::NavigatorsIds::RootModals);
        installer->Settings().ScreensPrefabs = {UI::Root::Templates::RateUsModal()};
        context->AddBindings([this](Di::Container& c) {
            Di::SignalBusInstaller::Install(c);
            c.BindInstance<Services::Analytics::IAnalyticsService>(
                std::make_shared<Services::Analytics::Testing::NullAnalyticsService>());
            c.BindInstance<Services::RemoteConfig::IRemoteConfigService>(remote);
            c.BindInstance<Services::RateUs::IStoreReview>(store);
            // The services that fire these signals are not installed here, so the fixture declares
            // them itself. Optional, because a signal may be fired when nobody listens.
            c.DeclareSignal<Game::Services::Bootstrap::GameBootstrappedSignal>().OptionalSubscriber();
            c.DeclareSignal<TutorialStepCompleted>().OptionalSubscriber();
            c.DeclareSignal<AssistantResponseReceived>().OptionalSubscriber();
        });
        // Both installers must be added before Compose, since the lines after it resolve what they
        // bind.
        context->AddInstaller(installer.Lock());
        context->AddInstaller<Services::RateUs::RateUsServiceInstaller>();
        context->Compose();
        // The list is not cleared by a restart, so it gathers the rewards of all runs in a test.
        context->Container().Resolve<Di::SignalBus>()->Subscribe<Services::RateUs::RateUsRated>(
            [this](const Services::RateUs::RateUsRated& signal) { rewards.push_back(signal.Amount); });
        modals =
            context->Container().ResolveId<Zorbin::Navigation::QueueNavigator>(UI::NavigatorsIds::RootModals);
        service = context->Container().Resolve<Services::RateUs::IRateUsService>();
        loop.RunFrame();
    }

    // Needs a Start before it, as there is no context until then. The frame afterwards lets work
    // the subscribers put off to the loop finish before the test looks.
    template <class TSignal>
    void Fire(TSignal signal) {
        context->Container().Resolve<Di::SignalBus>()->Fire(signal);
        loop.RunFrame();
    }

    Engine::LogCapture log;
    Engine::Ref<Engine::UI::Canvas> canvas;
    std::shared_ptr<Engine::MemoryPreferences> preferences = std::make_shared<Engine::MemoryPreferences>();
    std::shared_ptr<Services::RemoteConfig::Testing::ScriptedRemoteConfig> remote =
        std::make_shared<Services::RemoteConfig::Testing::ScriptedRemoteConfig>();
    std::shared_ptr<ScriptedStoreReview> store = std::make_shared<ScriptedStoreReview>();
    std::unique_ptr<Di::Context> context;
    std::shared_ptr<Zorbin::Navigation::QueueNavigator> modals;
    std::shared_ptr<Services::RateUs::IRateUsService> service;
    std::vector<int> rewards;
};

TEST_F(RateUsServiceTest, TheFifthReplyQueuesTheModalAndTheSixthDoesNot) {
    Place(R"({"PlacementType":3,"Value":"5"})");
    Start();
    for (int count : {4, 5}) Fire(AssistantResponseReceived(count));
    EXPECT_EQ(modals->QueueSize(), 1);
    // The count has to equal the value: were five only a lower bound, this reply would queue a
    // second modal.
    Fire(AssistantResponseReceived(6));
    EXPECT_EQ(modals->QueueSize(), 1);
}

TEST_F(RateUsServiceTest, AMatchingMomentQueuesAtMostTheImpressionsOfARun) {
    Place(R"({"PlacementType":1,"Value":""})");
    Start();
    // Four matching signals against a cap of three, so the last one adds nothing.
    for (int i = 0; i < 4; ++i) Fire(Game::Services::Bootstrap::GameBootstrappedSignal{});
    EXPECT_EQ(modals->QueueSize(), 3);
}

TEST_F(RateUsServiceTest, TutorialStepsMatchByTheirName) {
    Place(R"({"PlacementType":2,"Value":"Makeup"})");
    Start();
    Fire(TutorialStepCompleted(TutorialStep::Assistant));
    EXPECT_EQ(modals->QueueSize(), 0);
    Fire(TutorialStepCompleted(TutorialStep::Makeup));
    EXPECT_EQ(modals->QueueSize(), 1);
}

TEST_F(RateUsServiceTest, NoPlacementOrAnUnreadableOneNeverAsks) {
    // An empty text, a placement of type 0 and broken JSON. Each gets its own run, so no queue is
    // left over from the case before.
    for (const char* placement : {"", R"({"PlacementType":0,"Value":""})", "{not json"}) {
        SCOPED_TRACE(placement);
        Place(placement);
        Start();
        Fire(Game::Services::Bootstrap::GameBootstrappedSignal{});
        // Asking the service directly is refused as well, so the signal's silence is not just a
        // missing subscription.
        EXPECT_FALSE(service->TryPresent({Services::RateUs::RateUsPlacementType::StartSession, ""}));
        EXPECT_EQ(modals->QueueSize(), 0);
    }
}

TEST_F(RateUsServiceTest, ALowRatingEndsThePromptsButOpensNothing) {
    Place(R"({"PlacementType":1,"Value":""})");
    Start();
    // Two stars are below the minimum of 3, so no review is asked for and the call returns false,
    // yet the reward is still paid.
    EXPECT_FALSE(service->TryRequestReview(2));
    loop.RunFrame();
    EXPECT_THAT(rewards, ElementsAre(7)) << "the configured reward, not the stars";
    EXPECT_EQ(store->reviewRequests, 0);
    EXPECT_TRUE(store->storePages.empty());
    // This signal matches the placement and the cap is untouched, so only the rating can keep the
    // queue empty.
    Fire(Game::Services::Bootstrap::GameBootstrappedSignal{});
    EXPECT_EQ(modals->QueueSize(), 0);
    // The service and the queue are new here; the end of the prompts survives through the
    // preferences.
    Start();
    Fire(Game::Services::Bootstrap::GameBootstrappedSignal{});
    EXPECT_EQ(modals->QueueSize(), 0) << "nor in a later run";
}

TEST_F(RateUsServiceTest, AHighRatingAsksForAReviewAndFallsBackToTheStorePage) {
    Start();
    store->flowStarts = true;
    // Three equals the minimum, so the bound is inclusive.
    EXPECT_TRUE(service->TryRequestReview(3));
    loop.RunFrame();
    EXPECT_EQ(store->reviewRequests, 1);
    EXPECT_TRUE(store->storePages.empty());
    store->flowStarts = false;
    // The result is true again although the flow does not start: it follows the stars, and the
    // fallback shows only in the opened page.
    EXPECT_TRUE(service->TryRequestReview(5));
    loop.RunFrame();
    EXPECT_THAT(store->storePages, ElementsAre("market://details?id=com.example.mooble"));
}

}  // namespace
}  // namespace AppTest
