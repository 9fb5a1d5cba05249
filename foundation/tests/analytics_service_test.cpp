/*
 * Tests the analytics facade as its installer composes it, with fake sinks in a container,
 * in-memory preferences and a virtual frame loop. The fakes share one call log, so the order of
 * calls across sinks can be checked. The attribution answer is a task the test completes by hand,
 * which lets it look at the facade before and after the start finishes. Together the tests cover
 * the start order, holding and releasing events, console output, the heartbeat, failure, the app
 * instance id and the stored campaign.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "analytics_test_support.h"
#include "di/container.h"
#include "engine/log.h"
#include "engine/storage/memory_preferences.h"
#include "engine/storage/preferences.h"
#include "engine/testing/virtual_loop.h"
#include "engine/time.h"
#include "foundation/configs/analytics_config.h"
#include "foundation/services/analytics/analytics_service.h"
#include "foundation/services/analytics/analytics_service_installer.h"
#include "foundation/services/analytics/apps_flyer_campaign_storage.h"

namespace {

using namespace Services::Analytics;
using namespace Services::Analytics::Testing;
using Zorbin::Analytics::AppsFlyerModule::AppsFlyerCampaignStorage;

class AnalyticsServiceTest : public ::testing::Test {
  protected:
    AnalyticsServiceTest() {
        // The instance is shared by the whole process, so it is set before a test composes
        // anything and taken away again in the destructor.
        Engine::Preferences::SetInstance(preferences);
        // Every key differs between the platforms, so a test can tell which set was used.
        config->AndroidAnalyticsKeys = {"quillo-android", "amplitude-android", "af-app-android",
                                        "af-dev-android"};
        config->IOSAnalyticsKeys = {"quillo-ios", "amplitude-ios", "af-app-ios", "af-dev-ios"};
    }
    ~AnalyticsServiceTest() override {
        // Disposed while the preferences instance is still in place, in case a service uses it as
        // it shuts down.
        if (container) container->Dispose();
        Engine::Preferences::SetInstance(nullptr);
    }

    // The facade composed through its installer with whichever sinks the test binds.
    std::shared_ptr<IAnalyticsService> Compose(bool withSinks = true) {
        container = Di::Container::Create();
        container->BindInstance(config);
        if (withSinks) {
            container->Bind<IAnalyticsHub>().FromInstance(hub);
            container->Bind<TrovixModule::ITrovixAnalyticsModule>().FromInstance(
                std::make_shared<FakeStartedModule<TrovixModule::ITrovixAnalyticsModule>>(log, "trovix"));
            container->Bind<AppsFlyerModule::IAppsFlyerAnalyticsModule>().FromInstance(appsFlyer);
            container->Bind<FirebaseModule::IFirebaseAnalyticsModule>().FromInstance(
                std::make_shared<FakeStartedModule<FirebaseModule::IFirebaseAnalyticsModule>>(log,
                                                                                              "firebase"));
            container->Bind<FirebaseModule::IFirebaseAnalytics>().FromInstance(firebaseSdk);
        }
        container->Install<AnalyticsServiceInstaller>();
        container->Initialize();
        return container->Resolve<IAnalyticsService>();
    }
    // Bootstrap with the attribution answered at once.
    std::shared_ptr<IAnalyticsService> Bootstrapped() {
        // Bootstrap has to run before the attribution is answered here, and the returned service
        // then sends events without holding them.
        auto service = Compose();
        auto bootstrap = service->Bootstrap();
        appsFlyer->fill.TrySetResult();
        EXPECT_TRUE(bootstrap.IsCompleted());
        // Rethrows a failed start, so that it shows up here and not as a puzzling failure later in
        // the test.
        bootstrap.GetResult();
        return service;
    }
    std::vector<std::string> HubEvents() const {
        std::vector<std::string> names;
        for (const auto& event : hub->events) names.push_back(event.category + "/" + event.action);
        return names;
    }
    std::vector<std::string> ConsoleEvents() const {
        std::vector<std::string> lines;
        // Keeps only messages that begin with the facade's prefix, so other log output does not
        // disturb the counts.
        for (const auto& message : console.Messages(Engine::LogType::Log))
            if (message.rfind("<color=orange>Analytic Service:</color>", 0) == 0) lines.push_back(message);
        return lines;
    }

    Engine::Testing::VirtualLoop loop;
    Engine::LogCapture console;
    std::shared_ptr<Engine::MemoryPreferences> preferences = std::make_shared<Engine::MemoryPreferences>();
    std::shared_ptr<Configs::AnalyticsConfig> config = std::make_shared<Configs::AnalyticsConfig>();
    // Members are initialised in the order declared, and the hub and the AppsFlyer fake below take
    // this log in their initialisers, so it must stay above them.
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    std::shared_ptr<RecordingHub> hub = std::make_shared<RecordingHub>(log);
    std::shared_ptr<FakeAppsFlyerModule> appsFlyer = std::make_shared<FakeAppsFlyerModule>(log);
    std::shared_ptr<FakeFirebaseSdk> firebaseSdk = std::make_shared<FakeFirebaseSdk>();
    std::shared_ptr<Di::Container> container;
};

TEST_F(AnalyticsServiceTest, BootstrapStartsTheSinksAndTheHubInOrderWithTheAndroidKeys) {
    auto service = Compose();
    auto bootstrap = service->Bootstrap();
    // Checked before the attribution is answered: the sinks start first, then the hub, and the
    // attribution request comes last, all within the call to Bootstrap.
    EXPECT_EQ(log->calls,
              (std::vector<std::string>{"trovix.Initialize", "appsflyer.Initialize", "firebase.Initialize",
                                        "hub.Initialize", "appsflyer.FillAttribution"}));
    EXPECT_EQ(appsFlyer->appId, "af-app-android");
    EXPECT_EQ(appsFlyer->devKey, "af-dev-android");
    ASSERT_TRUE(appsFlyer->permittedEvents.has_value());
    EXPECT_EQ(*appsFlyer->permittedEvents,
              (AppsFlyerModule::PermittedEvents{{"target_chat", std::set<std::string>{"length_achieved"}}}));
    EXPECT_EQ(appsFlyer->iosAttTimeout, 30);
    EXPECT_FALSE(appsFlyer->anonymizeUser);
    EXPECT_FLOAT_EQ(appsFlyer->fillTimeout, 8);
    EXPECT_EQ(container->Resolve<AnalyticsService>()->Keys().quilloApiKey, "quillo-android");

    EXPECT_FALSE(bootstrap.IsCompleted()) << "waits for the attribution";
    appsFlyer->fill.TrySetResult();
    EXPECT_TRUE(bootstrap.IsCompleted());
    EXPECT_TRUE(container->Resolve<AnalyticsService>()->IsInitialized());
}

TEST_F(AnalyticsServiceTest, EventsSentBeforeTheStartAreReleasedInOrderOnceTheAttributionIsIn) {
    auto service = Compose();
    // Held in a variable so that the test can later compare the pointer and look for entries added
    // to the map.
    auto rated = MakeParameters({{"stars", 5}});
    service->TrackEvent("app", "launch");
    service->TrackEvent("rateus", "rated", rated);
    auto bootstrap = service->Bootstrap();
    service->TrackEvent("app", "focus");  // still held: the attribution is not in
    // Frames pass without an answer, which shows that the attribution releases the events and not
    // time.
    loop.RunFrames(10);
    EXPECT_TRUE(hub->events.empty());
    EXPECT_TRUE(ConsoleEvents().empty());

    appsFlyer->fill.TrySetResult();
    // The event tracked during the start comes after the two from before it, so all three share
    // one queue.
    EXPECT_EQ(HubEvents(), (std::vector<std::string>{"app/launch", "rateus/rated", "app/focus"}));
    EXPECT_EQ(ConsoleEvents().size(), 3u);
    // Shared pointers compare by address, so a copy with equal contents would fail.
    EXPECT_EQ(hub->events[1].parameters, rated) << "the very map it was given";
    EXPECT_TRUE(rated->contains("session_number")) << "the hub's entries land in the caller's map";
    EXPECT_EQ(hub->events[0].parameters->size(), 1u) << "a null map became the hub's new map";

    // Once the queue is released, an event reaches the hub within the call.
    service->TrackEvent("app", "quit");
    EXPECT_EQ(HubEvents().back(), "app/quit");
}

TEST_F(AnalyticsServiceTest, EachEventIsWrittenToTheConsoleAsOneBlock) {
    struct Case {
        const char* name;
        AnalyticsParametersPtr parameters;
        AnalyticsParametersPtr options;
        std::string expected;
    };
    // The part common to all cases. A null map adds no heading at all, as the first case shows.
    const std::string head =
        "<color=orange>Analytic Service:</color> <b>Category:</b> assist\n<b>Action:</b> request\n";
    // The expected texts fix the format: entries keep the order given, booleans read True or
    // False, and a null value leaves only the name and a space.
    const std::vector<Case> cases = {
        {"no maps", nullptr, nullptr, head},
        {"parameters", MakeParameters({{"length", 5}, {"voice", true}, {"speed", 0.25f}, {"none", nullptr}}),
         nullptr, head + "<b>Params:</b>\nlength 5\nvoice True\nspeed 0.25\nnone \n"},
        {"both maps", MakeParameters({{"id", "x"}}), MakeParameters({{"flush", false}}),
         head + "<b>Params:</b>\nid x\n<b>Options:</b>\nflush False\n"},
    };
    auto service = Bootstrapped();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the output of the previous case, so exactly one block is expected each time.
        console.Clear();
        service->TrackEvent("assist", "request", c.parameters, c.options);
        ASSERT_EQ(ConsoleEvents().size(), 1u);
        EXPECT_EQ(ConsoleEvents()[0], c.expected);
    }
}

TEST_F(AnalyticsServiceTest, HeartbeatEveryFifteenSecondsOfScaledFrameTime) {
    auto service = Bootstrapped();
    // Each comparison adds 0 or 1 to the count.
    auto heartbeats = [&] {
        int count = 0;
        for (const auto& event : hub->events) count += event.category == "session_duration_tracker";
        return count;
    };
    // Stops just short of the first beat. The next 0.2 s brings the total to 15.1 s and past 15,
    // and another 15 s brings it to 30.1 s and past 30.
    loop.RunFor(14.9);
    EXPECT_EQ(heartbeats(), 0);
    loop.RunFor(0.2);
    EXPECT_EQ(heartbeats(), 1);
    EXPECT_EQ(hub->events.back().action, "");
    EXPECT_EQ(hub->events.back().options, nullptr);
    loop.RunFor(15);
    EXPECT_EQ(heartbeats(), 2);

    Engine::Time::SetTimeScale(0.5f);
    // At half speed 20 s add 10 s, for 40.1 s in all, still short of 45. The 10.1 s after that add
    // 5.05 s and cross it.
    loop.RunFor(20);
    EXPECT_EQ(heartbeats(), 2) << "15 s of scaled time take 30 s at half speed";
    loop.RunFor(10.1);
    EXPECT_EQ(heartbeats(), 3);
    Engine::Time::SetTimeScale(1);

    container->Dispose();  // a restart stops the old facade's heartbeat
    container.reset();
    // At full speed 31 s would be long enough for two more beats, so an unchanged count shows that
    // the heartbeat has stopped.
    loop.RunFor(31);
    EXPECT_EQ(heartbeats(), 3);
}

TEST_F(AnalyticsServiceTest, AFailedStartEndsBootstrapAndKeepsHoldingEvents) {
    appsFlyer->failInitialize = true;
    auto service = Compose();
    auto bootstrap = service->Bootstrap();
    // The failure comes before any wait, so the task has already faulted when Bootstrap returns.
    ASSERT_EQ(bootstrap.Status(), Async::TaskStatus::Faulted);
    EXPECT_THROW(bootstrap.GetResult(), std::runtime_error);
    service->TrackEvent("app", "launch");
    // Longer than the 15 s heartbeat interval, so the empty hub shows that neither the held event
    // nor a heartbeat gets out after a failed start.
    loop.RunFor(20);
    EXPECT_TRUE(hub->events.empty());
    EXPECT_FALSE(container->Resolve<AnalyticsService>()->IsInitialized());
}

TEST_F(AnalyticsServiceTest, UserIdAndPropertiesAreNotHeldBack) {
    auto service = Compose();
    // Bootstrap is not called in this test, yet both calls reach the hub at once, unlike events.
    service->SetUserId("abc");
    service->SetUserProperty("age_group", 7);
    EXPECT_EQ(hub->userIds, std::vector<std::string>{"abc"});
    EXPECT_EQ(log->calls.back(), "hub.SetUserProperty age_group=7");
}

TEST_F(AnalyticsServiceTest, WithoutSinksEventsReachOnlyTheConsole) {
    // With no sinks bound there is no attribution to wait for, so Bootstrap completes at once.
    auto service = Compose(false);
    service->TrackEvent("app", "launch");
    auto bootstrap = service->Bootstrap();
    EXPECT_TRUE(bootstrap.IsCompleted());
    bootstrap.GetResult();
    // The event tracked before the start is written once, when Bootstrap releases it.
    EXPECT_EQ(ConsoleEvents().size(), 1u);
    service->SetUserId("abc");
    auto id = service->GetFirebaseAppInstanceID();
    ASSERT_TRUE(id.IsCompleted());
    EXPECT_EQ(id.GetResult(), std::nullopt);
}

TEST_F(AnalyticsServiceTest, TheAppInstanceIdIsFetchedUntilOneFetchSucceeds) {
    // The first fetch yields no id and the second succeeds. The third answer must stay unused, as
    // the success is remembered.
    firebaseSdk->answers = {std::nullopt, "instance-1", "instance-2"};
    auto service = Compose();
    EXPECT_EQ(service->GetFirebaseAppInstanceID().GetResult(), std::nullopt) << "a failure is swallowed";
    EXPECT_EQ(service->GetFirebaseAppInstanceID().GetResult(), "instance-1");
    EXPECT_EQ(service->GetFirebaseAppInstanceID().GetResult(), "instance-1");
    // Three requests but two fetches: the last one was answered from the remembered id.
    EXPECT_EQ(firebaseSdk->calls, 2);
}

TEST_F(AnalyticsServiceTest, TheManualCampaignIsStoredAsJsonInThePreferences) {
    auto service = Compose();
    EXPECT_EQ(service->GetCustomAppsFlyerCampaignData(), AppsFlyerCampaignData{}) << "nothing stored";

    AppsFlyerCampaignData campaign{true, "Non-organic", "tiktok", "spring", "42"};
    service->SetCustomAppsFlyerCampaign(campaign);
    EXPECT_EQ(service->GetCustomAppsFlyerCampaignData(), campaign);
    // Both sides are parsed before comparing, so white space in the stored text does not matter.
    auto stored =
        Json::Parse(preferences->GetString(AppsFlyerCampaignStorage::CustomAppsFlyerCampaignStorageKey));
    EXPECT_EQ(stored, Json::Parse(R"({"UseCustom":true,"AfStatus":"Non-organic","MediaSource":"tiktok",)"
                                  R"("Campaign":"spring","CampaignId":"42"})"));

    // Unreadable stored text gives the same result as nothing stored, and is reported as an error
    // in the log instead of being thrown at the caller.
    preferences->SetString(AppsFlyerCampaignStorage::CustomAppsFlyerCampaignStorageKey, "{broken");
    EXPECT_EQ(service->GetCustomAppsFlyerCampaignData(), AppsFlyerCampaignData{});
    EXPECT_TRUE(console.Contains(Engine::LogType::Error, "attribution campaign"));
}

}  // namespace
