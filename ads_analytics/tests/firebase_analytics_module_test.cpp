/*
 * Checks what hub calls become at a scripted app analytics SDK: event names, parameter kinds, user
 * ids and user properties. The world initialises the module on its hub, after which the tests
 * speak only to the hub and read what the SDK recorded. One test makes the SDK fail, to show that
 * the failure stops at this module. The last one calls the parameter conversion directly, without
 * a hub.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ads_analytics/analytics.h"
#include "ads_analytics/attribution/apps_flyer_analytics_module.h"
#include "ads_analytics/firebase_analytics_module.h"
#include "engine/log.h"
#include "engine/storage/memory_preferences.h"
#include "sdk/app_analytics/scripted_app_analytics_sdk.h"
#include "sdk/attribution/scripted_attribution_sdk.h"

namespace {

using namespace Zorbin::Analytics;
using Sdk::AppAnalytics::Parameter;

struct FirebaseWorld {
    std::shared_ptr<Sdk::Testing::ScriptedAppAnalyticsSdk> sdk =
        std::make_shared<Sdk::Testing::ScriptedAppAnalyticsSdk>();
    std::shared_ptr<Analytics> hub = std::make_shared<Analytics>();
    // Must stay below `sdk` and `hub`: members are initialised in order of declaration, and this
    // one uses both.
    std::shared_ptr<FirebaseModule::FirebaseAnalyticsModule> module =
        std::make_shared<FirebaseModule::FirebaseAnalyticsModule>(sdk, hub);
    FirebaseWorld() { module->Initialize(); }
};

TEST(FirebaseAnalyticsModule, HubCallsReachTheSdkUnderTheirNames) {
    FirebaseWorld world;
    world.hub->SetUserId("abc");
    world.hub->SetUserProperty("totalTokenSend", 7);
    // A null value is sent as empty text rather than left out.
    world.hub->SetUserProperty("nothing", nullptr);
    world.hub->TrackScreenView("MainAssistantScreen");
    world.hub->TrackEvent("assist", "request", MakeParameters({{"length", 5}}), nullptr);
    // The name is always category, underscore, action, so an empty action leaves the underscore at
    // the end.
    world.hub->TrackEvent("session_duration_tracker", "", nullptr, nullptr);

    EXPECT_EQ(world.sdk->userIds, std::vector<std::string>{"abc"});
    EXPECT_EQ(world.sdk->userProperties, (std::vector<std::string>{"totalTokenSend=7", "nothing="}));
    ASSERT_EQ(world.sdk->events.size(), 3u);
    EXPECT_EQ(world.sdk->events[0].name, "screen_view");
    EXPECT_EQ(world.sdk->events[0].parameters,
              (std::vector<Parameter>{{"screen_name", std::string("MainAssistantScreen")}}));
    EXPECT_EQ(world.sdk->events[1].name, "assist_request");
    // The caller's own parameters come first and the hub's session values follow. The length stays
    // an integer, while the session values are text.
    EXPECT_EQ(world.sdk->events[1].parameters, (std::vector<Parameter>{{"length", std::int64_t{5}},
                                                                       {"session_number", std::string("0")},
                                                                       {"retention_day", std::string("0")}}));
    EXPECT_EQ(world.sdk->events[2].name, "session_duration_tracker_");
}

TEST(FirebaseAnalyticsModule, AFailingSdkBreaksNeitherTheCallerNorTheModulesAfterIt) {
    FirebaseWorld world;
    // Set after the world has initialised the module, so only the hub calls below meet the
    // failure.
    world.sdk->failing = true;
    auto attributionSdk = std::make_shared<Sdk::Testing::ScriptedAttributionSdk>();
    // Joins the hub after the Firebase module. An exception escaping from that one would keep
    // calls from getting here, so what this SDK records proves that the hub went on.
    auto attribution = std::make_shared<AppsFlyerModule::AppsFlyerAnalyticsModule>(
        attributionSdk, world.hub, std::make_shared<Engine::MemoryPreferences>());
    attribution->Initialize("app-id", "dev-key", std::nullopt, 30, false);
    Engine::LogCapture log;
    EXPECT_NO_THROW(world.hub->SetUserId("abc"));
    EXPECT_NO_THROW(world.hub->TrackEvent("target_chat", "length_achieved", nullptr, nullptr));
    EXPECT_EQ(attributionSdk->calls.back(),
              "event target_chat_length_achieved retention_day=0 session_number=0");
    EXPECT_EQ(attributionSdk->calls[attributionSdk->calls.size() - 2], "userId abc");
    // One error for each of the two failed calls. The message must not repeat the user id.
    EXPECT_EQ(log.Messages(Engine::LogType::Error).size(), 2u);
    EXPECT_FALSE(log.Contains("abc"));
}

// GCC 12 at -O1 takes the analytics values' variant for a string that may be uninitialised: the
// same false alarm as in the session's builders.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
TEST(FirebaseAnalyticsModule, ParametersKeepTheirKindAsTheSdkKnowsIt) {
    using Value = decltype(Parameter::value);
    struct Case {
        const char* name;
        AnalyticsValue value;
        Value expected;
    };
    // Integers of both sizes arrive as 64-bit and floats as double. The float is 0.25 because
    // binary holds it exactly; 0.1f widened to double would not equal 0.1. The SDK gets a bool as
    // the text "True" and null as empty text.
    const Case cases[] = {
        {"a 32-bit int", 5, std::int64_t{5}},
        {"a 64-bit int", std::int64_t{1'700'000'000'000}, std::int64_t{1'700'000'000'000}},
        {"a float", 0.25f, 0.25},
        {"a double", 0.1, 0.1},
        {"a text", "hi", std::string("hi")},
        {"a bool", true, std::string("True")},
        {"null", nullptr, std::string("")},
    };
    for (const auto& c : cases) {
        AnalyticsParameters parameters;
        parameters.insert_or_assign("value", c.value);
        const auto converted = FirebaseModule::FirebaseAnalyticsModule::ObjDicToParamsArray(parameters);
        // No hub is involved, so no session values are added and the one entry must give one
        // parameter.
        ASSERT_EQ(converted.size(), 1u) << c.name;
        EXPECT_EQ(converted[0].value, c.expected) << c.name;
    }
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace
