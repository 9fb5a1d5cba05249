/*
 * Follows calls on the analytics hub through the module into the event queue and the SDK's user
 * record. The module is initialized before the hub, and the tracked calls come after both. The
 * loop is not turned after those calls, so the events are examined while they are still queued.
 */
#include <gtest/gtest.h>

#include "ads_analytics/analytics.h"
#include "ads_analytics/trovix_analytics_module.h"
#include "testing_peers/loopback_http_server.h"
#include "trovix_test_support.h"

namespace {

using namespace Zorbin::Analytics;

TEST(TrovixAnalyticsModule, HubCallsAreQueuedUnderTheirCollectorNames) {
    Engine::Testing::LoopbackHttpServer server;
    QuilloTesting::TrovixWorld world(server.Url(""));
    auto hub = std::make_shared<Analytics>();
    auto module = std::make_shared<TrovixModule::TrovixAnalyticsModule>(world.trovix, hub);
    module->Initialize();
    hub->Initialize();
    hub->SetUserId("abc");
    hub->SetUserProperty("totalTokenSend", 7);
    hub->TrackScreenView("MainAssistantScreen");
    hub->TrackEvent("assist", "request", MakeParameters({{"length", 5}}), nullptr);
    hub->TrackEvent("session_duration_tracker", "", nullptr, nullptr);

    std::vector<std::string> events;
    for (const auto& entry : world.trovix->Storage().Events().Entries()) events.push_back(entry.second.Name);
    // The first two arguments are joined by an underscore, so an empty second one leaves a
    // trailing underscore. A screen view is queued under the fixed name navigation.
    EXPECT_EQ(events,
              (std::vector<std::string>{"navigation", "assist_request", "session_duration_tracker_"}));
    const auto& request = std::next(world.trovix->Storage().Events().Entries().begin())->second;
    EXPECT_EQ(request.Params["length"], 5);
    EXPECT_EQ(world.quillo->UserProps().UserProperties()["user_id"], "abc");
    EXPECT_EQ(world.quillo->UserProps().UserProperties()["totalTokenSend"], 7);
    EXPECT_EQ(world.quillo->UserProps().EventCounters()["assist_request"], 1);
    EXPECT_TRUE(world.trovix->IsCollecting());
}

}  // namespace
