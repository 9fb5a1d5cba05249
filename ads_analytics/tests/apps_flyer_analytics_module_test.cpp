/*
 * Runs the AppsFlyer module between a real hub and a scripted SDK and checks both directions: hub
 * calls going out to the SDK, and attribution answers coming back as user properties. A launch
 * builds a new hub, properties recorder and module over the same SDK and preferences, so a stored
 * answer can reach the next launch. Outgoing events are filtered by a table of permitted
 * categories and actions. For the way back, FillAttribution waits on the virtual loop until there
 * is an answer, a failure or a timeout, and then sets the properties on the hub.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ads_analytics/analytics.h"
#include "ads_analytics/attribution/apps_flyer_analytics_module.h"
#include "engine/log.h"
#include "engine/storage/memory_preferences.h"
#include "engine/testing/virtual_loop.h"
#include "engine/time.h"
#include "foundation/services/analytics/apps_flyer_campaign_storage.h"
#include "sdk/attribution/scripted_attribution_sdk.h"

namespace {

using namespace Zorbin::Analytics;
using AppsFlyerModule::AppsFlyerAnalyticsModule;
using AppsFlyerModule::PermittedEvents;

// The user properties the hub passes on, as "name=value".
class PropertiesRecorder final : public Modules::IUserPropsTracker {
  public:
    void SetUserProperty(const std::string& name, const AnalyticsValue& value) override {
        lines.push_back(name + "=" + value.ToText());
    }
    std::vector<std::string> lines;
};

// Maps a category to its permitted actions. A category with no set permits every action, and no
// table at all permits every event.
const PermittedEvents kAppTable{{"target_chat", std::set<std::string>{"length_achieved"}}};

struct AttributionWorld {
    Engine::Testing::VirtualLoop loop;
    std::shared_ptr<Engine::MemoryPreferences> preferences = std::make_shared<Engine::MemoryPreferences>();
    std::shared_ptr<Sdk::Testing::ScriptedAttributionSdk> sdk =
        std::make_shared<Sdk::Testing::ScriptedAttributionSdk>();
    // Made without preferences, so it has no stored session; that is why the events below carry
    // session_number=0 and retention_day=0.
    std::shared_ptr<Analytics> hub = std::make_shared<Analytics>();
    std::shared_ptr<PropertiesRecorder> properties = std::make_shared<PropertiesRecorder>();
    // Null until the first Launch, so a test has to launch before it uses the module.
    std::shared_ptr<AppsFlyerAnalyticsModule> module;

    // One launch: a new module on the same preferences, initialised with `table`.
    void Launch(std::optional<PermittedEvents> table = kAppTable) {
        // The SDK object outlives the launch, so its record is emptied to leave only the calls of
        // the new one.
        sdk->calls.clear();
        hub = std::make_shared<Analytics>();
        properties = std::make_shared<PropertiesRecorder>();
        hub->RegisterAnalyticsModule(properties);
        module = std::make_shared<AppsFlyerAnalyticsModule>(sdk, hub, preferences);
        module->Initialize("app-id", "dev-key", std::move(table), 30, false);
    }
};

TEST(AppsFlyerAnalyticsModule, StartsTheSdkAndPassesOnOnlyPermittedEvents) {
    AttributionWorld world;
    world.Launch();
    world.hub->SetUserId("abc");
    // Screen views and user ids are not held to the table: "navigate" is not in it, yet the event
    // reaches the SDK.
    world.hub->TrackScreenView("MainAssistantScreen");
    // Dropped because the category is missing from the table; the next event is dropped because
    // its category is there but its action is not.
    world.hub->TrackEvent("tutorial", "started", nullptr, nullptr);
    world.hub->TrackEvent("target_chat", "other", nullptr, nullptr);
    world.hub->TrackEvent("target_chat", "length_achieved", MakeParameters({{"length", 3}}), nullptr);
    EXPECT_EQ(world.sdk->calls,
              (std::vector<std::string>{"init dev-key app-id", "anonymize false", "start", "userId abc",
                                        "event navigate screenName=MainAssistantScreen",
                                        "event target_chat_length_achieved length=3 retention_day=0 "
                                        "session_number=0"}));

    struct Case {
        const char* name;
        std::optional<PermittedEvents> table;
        bool passes;
    };
    const Case cases[] = {
        {"no table", std::nullopt, true},
        {"a category with every action", PermittedEvents{{"tutorial", std::nullopt}}, true},
        {"a category without the action", PermittedEvents{{"tutorial", std::set<std::string>{"done"}}},
         false},
        {"another category", kAppTable, false},
    };
    for (const auto& c : cases) {
        world.Launch(c.table);
        world.hub->TrackEvent("tutorial", "started", nullptr, nullptr);
        // For an event held back, the last call is one from the launch itself, so the prefix does
        // not match. Only the start is compared because the hub appends its session values to the
        // event.
        EXPECT_EQ(world.sdk->calls.back().starts_with("event tutorial_started"), c.passes) << c.name;
    }
}

TEST(AppsFlyerAnalyticsModule, TheAnswerBecomesUserPropertiesAndOnlyItsKeysAreLogged) {
    AttributionWorld world;
    world.Launch();
    // Capturing starts after the launch, so only what the wait and the answer write to the log is
    // examined.
    Engine::LogCapture log;
    auto fill = world.module->FillAttribution(8);
    // Two of the eight seconds pass without an answer, so the wait must still be pending.
    world.loop.RunFor(2);
    EXPECT_FALSE(fill.IsCompleted());
    // The media source and the campaign fields gain an "af_" prefix as properties, af_status keeps
    // its name, and the unknown "extra" is not passed on.
    world.sdk->AnswerConversionData(
        R"({"af_status":"Non-organic","media_source":"kids_ads","campaign":"spring","campaign_id":"c-42","extra":1})");
    world.loop.RunFor(0.2);
    ASSERT_TRUE(fill.IsCompleted()) << "the wait ends at the first check after the answer";
    fill.GetResult();
    EXPECT_EQ(world.properties->lines,
              (std::vector<std::string>{"af_status=Non-organic", "af_media_source=kids_ads",
                                        "af_campaign=spring", "af_campaign_id=c-42"}));
    EXPECT_TRUE(log.Contains("ATTRIBUTION: "));
    // The log may say which keys arrived but must not show what they hold.
    for (const char* value : {"Non-organic", "kids_ads", "spring", "c-42"})
        EXPECT_FALSE(log.Contains(value)) << value << " reached the log";
}

TEST(AppsFlyerAnalyticsModule, WithoutAnAnswerTheWaitEndsAfterItsTimeout) {
    AttributionWorld world;
    world.Launch();
    const double start = Engine::Time::TimeAsDouble();
    auto fill = world.module->FillAttribution(8);
    world.loop.RunUntil([&] { return fill.IsCompleted(); }, 2'000);
    fill.GetResult();
    // Measured on the engine's clock from before the call, so a wait that gave up early would fail
    // here. A timeout still sets af_status, and nothing else.
    EXPECT_GT(Engine::Time::TimeAsDouble() - start, 8.0);
    EXPECT_EQ(world.properties->lines, std::vector<std::string>{"af_status=NotFetchedByTimeout"});
}

TEST(AppsFlyerAnalyticsModule, AFailedFetchFallsBackToTheLastLaunchsAnswer) {
    AttributionWorld world;
    world.Launch();
    // This answer is stored in the preferences. The second launch has a new module and an empty
    // recorder, so the "Organic" seen below can only have been restored from there.
    world.sdk->AnswerConversionData(R"({"af_status":"Organic"})");
    world.Launch();
    // The failure arrives before anyone waits, and FillAttribution must still take it into
    // account.
    world.sdk->FailConversionData("offline");
    auto fill = world.module->FillAttribution(8);
    world.loop.RunUntil([&] { return fill.IsCompleted(); });
    EXPECT_EQ(world.properties->lines, std::vector<std::string>{"af_status=Organic"});
}

TEST(AppsFlyerAnalyticsModule, AHandSetCampaignTakesThePlaceOfTheAnswerAtOnce) {
    AttributionWorld world;
    world.Launch();
    world.module->SetCustomAppsFlyerCampaign({true, "Non-organic", "debug_source", "debug_campaign", "7"});
    // Read through a separate storage object on the same preferences, which shows that the
    // campaign was saved and not merely held by the module.
    EXPECT_EQ(
        AppsFlyerModule::AppsFlyerCampaignStorage(world.preferences).GetAppsFlyerCampaignData().MediaSource,
        "debug_source");
    auto fill = world.module->FillAttribution(8);
    // The loop has not run since the call, so the wait must have been complete when it was
    // returned.
    ASSERT_TRUE(fill.IsCompleted());
    EXPECT_EQ(world.properties->lines,
              (std::vector<std::string>{"af_status=Non-organic", "af_media_source=debug_source",
                                        "af_campaign=debug_campaign", "af_campaign_id=7"}));
}

}  // namespace
