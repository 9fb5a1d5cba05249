// The event-collection client against the stand-in collector on loopback.
#include <gtest/gtest.h>

#include <string>

#include "ads_analytics/quillo/json_web_request_wrapper.h"
#include "engine/log.h"
#include "engine/testing/temp_dir.h"
#include "stand_ins/stand_in_server.h"
#include "trovix_test_support.h"

namespace {

using namespace QuilloSdk;
using QuilloTesting::kSdkToken;

// Gives the collector the same token the client sends, so that its batches are accepted. The
// wrong-token test builds its own options instead.
StandIns::ServerOptions CollectorOptions() {
    StandIns::ServerOptions options;
    options.collector.token = kSdkToken;
    return options;
}

// The member order matters: the server needs the directory, the URL needs the server's port and
// the client needs the URL. Destruction runs backwards, so the client is disposed before the
// server goes away.
struct CollectorWorld {
    StorageTesting::TempDir dir;
    StandIns::StandInServer server{dir.Path(), 0, CollectorOptions()};
    std::string url = "http://127.0.0.1:" + std::to_string(server.Port());
    QuilloTesting::TrovixWorld world{url};

    // Asks the collector itself what it took, with the client's own token. The request runs on the
    // client's loop, so pending client work can advance meanwhile.
    Json::Value Received() {
        Core::JsonWebRequestWrapper inspect;
        inspect.SetBaseUrl(url).AddHeader("Authorization", std::string("Bearer ") + kSdkToken);
        return Engine::Testing::AwaitResult(world.loop, inspect.Get("/collector/received"));
    }
    std::vector<std::string> ReceivedEventNames() {
        std::vector<std::string> names;
        const Json::Value received = Received();
        for (const auto& event : received["events"]) names.push_back(event["event_name"].get<std::string>());
        return names;
    }
};

TEST(TrovixCollector, ABatchIsDeliveredAndLeavesTheQueueOnlyAfterTheCollectorTookIt) {
    CollectorWorld c;
    auto& trovix = *c.world.trovix;
    // Both events are queued before the client starts, so the first batch carries them together.
    trovix.TrackEvent("session_first", nullptr);
    trovix.TrackEvent("tutorial_step_started", Json::Value{{"step", 1}});
    ASSERT_EQ(trovix.Storage().Events().Size(), 2u);
    EXPECT_EQ(c.world.quillo->UserProps().EventCounters()["session_first"], 1);
    trovix.Initialize();
    // The loop has not turned since Initialize. Entries removed at sending time would be lost if
    // the send failed.
    EXPECT_EQ(trovix.Storage().Events().Size(), 2u) << "still queued while the batch is in flight";
    // Events and user properties are queued separately, and the checks below read both, so both
    // queues must be empty first.
    c.world.RunUntil(
        [&] { return trovix.Storage().Events().Empty() && trovix.Storage().UserProps().Empty(); });
    EXPECT_EQ(trovix.CollectingErrorsCounter(), 0);

    Json::Value received = c.Received();
    ASSERT_EQ(received["events"].size(), 2u);
    EXPECT_EQ(received["events"][0]["event_name"], "session_first");
    EXPECT_TRUE(received["events"][0]["event_params"].is_null());
    EXPECT_EQ(received["events"][1]["event_params"], (Json::Value{{"step", 1}}));
    EXPECT_EQ(received["events"][0]["idfq"], c.world.quillo->DeviceProps().GetIDFQ());
    // This test sets no user property, so __last_session__ has to come from the code under test.
    bool lastSession = false;
    for (const auto& property : received["user_properties"])
        lastSession =
            lastSession || (property["name"] == "__last_session__" && property["value"].is_number_integer());
    EXPECT_TRUE(lastSession);

    // The queue is stored with a delay, so the loop runs on before the stored text is read.
    c.world.loop.RunFor(1.0);
    EXPECT_EQ(c.world.preferences->GetString("@QUILLO_SDK/TROVIX/ED"), "{}") << "the emptied queue is stored";
}

TEST(TrovixCollector, AnEventTheCollectorRefusesIsDroppedAndTheRestDelivered) {
    CollectorWorld c;
    auto& trovix = *c.world.trovix;
    Engine::LogCapture log;
    // The refused name sits in the middle, so events on both sides of it must get through.
    for (const char* name : {"a_1", "a_2", "bad name!", "a_3", "a_4"})
        trovix.TrackEvent(name, Json::Value{{"child", "Anna"}});
    trovix.Initialize();
    c.world.RunUntil([&] { return trovix.Storage().Events().Empty(); });
    EXPECT_EQ(c.ReceivedEventNames(), (std::vector<std::string>{"a_1", "a_2", "a_3", "a_4"}));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "Trovix dropped the event bad name!"));
    // Waits for a further round, so that the counter is read after the round with the refusal has
    // ended.
    c.world.RunBatches(1);
    EXPECT_EQ(trovix.CollectingErrorsCounter(), 0) << "a dropped item is no reason to back off";
    // The log may name a dropped event, but not its parameters, the token or the device
    // identifier.
    for (const auto& entry : log.Entries()) {
        EXPECT_EQ(entry.message.find("Anna"), std::string::npos) << entry.message;
        EXPECT_EQ(entry.message.find(kSdkToken), std::string::npos) << entry.message;
        EXPECT_EQ(entry.message.find(c.world.quillo->DeviceProps().GetIDFQ()), std::string::npos)
            << entry.message;
    }
}

TEST(TrovixCollector, AWrongTokenKeepsEverythingQueued) {
    StorageTesting::TempDir dir;
    StandIns::ServerOptions options;
    options.collector.token = "another-token";
    StandIns::StandInServer server(dir.Path(), 0, options);
    QuilloTesting::TrovixWorld world("http://127.0.0.1:" + std::to_string(server.Port()));
    world.trovix->TrackEvent("session_first", nullptr);
    world.trovix->Initialize();
    // The round has to end before the check. A refused token counts as a collecting error and
    // keeps the event, unlike a refused event, which is dropped without counting.
    world.RunBatches(1);
    EXPECT_EQ(world.trovix->Storage().Events().Size(), 1u);
    EXPECT_EQ(world.trovix->CollectingErrorsCounter(), 1);
}

}  // namespace
