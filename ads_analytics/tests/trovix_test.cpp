// The event-collection client's queues, batches and back-off, against a scripted loopback peer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "testing_peers/loopback_http_server.h"
#include "trovix_test_support.h"

namespace {

using namespace QuilloSdk;
using Engine::Testing::HttpReply;

// The server comes first because the client needs its URL, and so it also outlives the client. The
// constructor makes both endpoints accept, so a test scripts only the answers that differ.
struct ScriptedWorld {
    Engine::Testing::LoopbackHttpServer server;
    QuilloTesting::TrovixWorld world{server.Url("")};

    ScriptedWorld() { Answer(200); }
    // Can be called again in mid-test, for example to turn a failing collector into a working one.
    void Answer(int status) {
        server.Route("/collector/event", HttpReply::Text(status, "", "application/json"));
        server.Route("/collector/user-property", HttpReply::Text(status, "", "application/json"));
    }
    // Sizes are listed in order of arrival and include refused attempts, so a split batch shows up
    // as the large request followed by its parts.
    std::vector<std::size_t> EventBatchSizes() {
        std::vector<std::size_t> sizes;
        for (const auto& request : server.Requests())
            if (request.path == "/collector/event")
                sizes.push_back(Json::Parse(request.body)["events"].size());
        return sizes;
    }
};

TEST(Trovix, FailedBatchesLengthenTheWaitUpTo24SecondsAndASuccessResetsIt) {
    ScriptedWorld s;
    auto& trovix = *s.world.trovix;
    s.Answer(503);
    trovix.TrackEvent("session_first", nullptr);
    trovix.Initialize();
    std::vector<int> waits;
    for (int i = 0; i < 6; ++i) {
        // Once the counter has reached i + 1, the failure is recorded and the next wait already
        // reflects it.
        s.world.RunUntil([&] { return trovix.CollectingErrorsCounter() == i + 1; });
        waits.push_back(trovix.NextWaitMs());
        const int started = trovix.BatchesStarted();
        // Stops a tenth of a second early: for a wait of 8000 ms the loop runs 7.9 seconds, and no
        // batch may have started by then.
        s.world.loop.RunFor(waits.back() / 1000.0 - 0.1);
        EXPECT_EQ(trovix.BatchesStarted(), started) << "the next batch waits its turn";
        // Crosses the last tenth and returns once the next batch has started; the top of the loop
        // then awaits its failure.
        s.world.RunBatches(1);
    }
    // Each failure adds 4000 ms to the base wait of 4000: one gives 8000, five give 24000, and the
    // sixth stays at that cap.
    EXPECT_EQ(waits, (std::vector<int>{8000, 12000, 16000, 20000, 24000, 24000}));
    EXPECT_EQ(trovix.Storage().Events().Size(), 1u) << "failed sends remove nothing";
    s.Answer(200);
    // Emptying the queue and resetting the counter are separate effects, so both are awaited
    // before the wait is read.
    s.world.RunUntil(
        [&] { return trovix.Storage().Events().Empty() && trovix.CollectingErrorsCounter() == 0; });
    EXPECT_EQ(trovix.NextWaitMs(), 4000);
}

TEST(Trovix, ABacklogGoesInCappedBatchesAndARefusedBatchIsSplitDownToTheItemItRefuses) {
    ScriptedWorld s;
    auto& trovix = *s.world.trovix;
    for (int i = 0; i < 450; ++i) trovix.TrackEvent("e_" + std::to_string(i), nullptr);
    // One refusal of the first capped batch: it is split and both halves go through.
    s.server.Enqueue("/collector/event", HttpReply::Text(400, "bad batch"));
    trovix.Initialize();
    s.world.RunUntil([&] { return trovix.Storage().Events().Empty(); });
    // The first 200 are refused and sent again as 100 and 100, then the remaining 250 go as 200
    // and 50. The enqueued refusal is used once, after which the routed 200 answers.
    EXPECT_EQ(s.EventBatchSizes(), (std::vector<std::size_t>{200, 100, 100, 200, 50}));
    // A refusal that splitting resolves does not count as a failure, so it does not lengthen the
    // wait.
    EXPECT_EQ(trovix.CollectingErrorsCounter(), 0);
}

TEST(Trovix, ASingleRefusedEventIsDroppedWithItsNameLoggedOnly) {
    ScriptedWorld s;
    auto& trovix = *s.world.trovix;
    Engine::LogCapture log;
    trovix.TrackEvent("chat_sent", Json::Value{{"text", "my name is Anna"}});
    // A batch of one cannot be split further, so the event is dropped after a single request.
    s.server.Enqueue("/collector/event", HttpReply::Text(413, "too large"));
    trovix.Initialize();
    s.world.RunUntil([&] { return trovix.Storage().Events().Empty(); });
    ASSERT_EQ(s.EventBatchSizes().size(), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "Trovix dropped the event chat_sent"));
    for (const auto& entry : log.Entries()) EXPECT_EQ(entry.message.find("Anna"), std::string::npos);
}

TEST(Trovix, EventsQueuedBeforeTheClientStartsAreKeptAndSent) {
    Engine::Testing::LoopbackHttpServer server;
    server.Route("/collector/event", HttpReply::Text(200, ""));
    server.Route("/collector/user-property", HttpReply::Text(200, ""));
    QuilloTesting::TrovixWorld world(server.Url(""), /*initialiseSdk=*/false);
    world.trovix->TrackEvent("app_focus", nullptr);
    world.trovix->SetUserProperty("user_id", "u");
    Engine::LogCapture log;
    // This call fails because the SDK is not initialized, but it must leave the queue intact and
    // allow the second Initialize below.
    world.trovix->Initialize();
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Trovix require QuilloSdk initialization"));
    // The queue is stored even though the client has not started, so early events would outlast
    // the process.
    world.loop.RunFor(1.0);
    EXPECT_NE(world.preferences->GetString("@QUILLO_SDK/TROVIX/ED").find("app_focus"), std::string::npos);

    Engine::Testing::AwaitResult(world.loop, world.quillo->Initialize(QuilloTesting::kSdkToken));
    world.trovix->Initialize();
    world.RunUntil([&] { return world.trovix->Storage().Events().Empty(); });
    // The geolocation lookup goes to another port, so the first request seen here is a batch, and
    // it already carries the token.
    EXPECT_EQ(server.Requests().at(0).Header("Authorization"),
              std::string("Bearer ") + QuilloTesting::kSdkToken);
}

TEST(Trovix, ABurstOfEventsIsWrittenOnceNotOncePerEvent) {
    ScriptedWorld s;
    auto& trovix = *s.world.trovix;
    // Discards the writes recorded so far, so that the count below covers the burst alone.
    s.world.TakeWritesOf("TROVIX/ED");
    for (int i = 0; i < 1000; ++i) trovix.TrackEvent("pet_poke", nullptr);
    // The thousand events are queued before the loop turns, so a single delayed write takes them
    // all.
    s.world.loop.RunFor(1.0);
    EXPECT_EQ(s.world.TakeWritesOf("TROVIX/ED"), 1);
    EXPECT_EQ(Json::Parse(s.world.preferences->GetString("@QUILLO_SDK/TROVIX/ED")).size(), 1000u);
}

TEST(Trovix, QueuesSurviveARestartWithTheirKeysAndRecords) {
    ScriptedWorld s;
    s.Answer(503);
    {
        auto& trovix = *s.world.trovix;
        trovix.TrackEvent("same_ms", nullptr);
        trovix.TrackEvent("same_ms", Json::Value{{"n", 2}});
        trovix.SetUserProperty("session_number", 3);
        s.world.loop.RunFor(1.0);
    }
    Json::Value stored = Json::Parse(s.world.preferences->GetString("@QUILLO_SDK/TROVIX/ED"));
    ASSERT_EQ(stored.size(), 2u);
    // Two events with the same name need distinct keys, or one would replace the other in the
    // stored object. Keys consist of digits only.
    for (const auto& [key, record] : stored.items()) {
        EXPECT_EQ(key.find_first_not_of("0123456789"), std::string::npos) << key;
        EXPECT_EQ(record["Name"], "same_ms");
    }
    // A second storage over the same preferences plays the restarted process, and it reads what
    // the delayed write left there.
    Trovix::TrovixStorage again(s.world.storage);
    ASSERT_EQ(again.Events().Size(), 2u);
    // The event with parameters was queued last and must still be last, so the order survives too.
    EXPECT_EQ(again.Events().Entries().back().second.Params, (Json::Value{{"n", 2}}));
    EXPECT_EQ(again.UserProps().Entries().front().second.Value, 3);
}

TEST(Trovix, AnUnreadableStoredQueueIsKeptAsideAndTheClientStartsEmpty) {
    QuilloTesting::SdkWorld world;
    // This parses as JSON, but the name is a number, so the record's types are checked as well as
    // its syntax.
    world.preferences->SetString("@QUILLO_SDK/TROVIX/ED", R"({"1": {"Name": 5}})");
    Engine::LogCapture log;
    Trovix::TrovixStorage storage(world.storage);
    EXPECT_TRUE(storage.Events().Empty());
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "Stored queued events are unreadable"));
}

TEST(TrovixQueue, KeysTakenInTheSameMillisecondGetZerosInFront) {
    Trovix::TrovixQueue<int> queue;
    EXPECT_EQ(queue.Push("17", 1), "17");
    EXPECT_EQ(queue.Push("17", 2), "017");
    EXPECT_EQ(queue.Push("17", 3), "0017");
    // The search starts from the requested key: 017 and 0017 are taken, so another zero gives
    // 00017. The numeric value stays 17 throughout.
    EXPECT_EQ(queue.Push("017", 4), "00017");
    EXPECT_TRUE(queue.Remove("017"));
    EXPECT_FALSE(queue.Remove("017"));
    EXPECT_EQ(queue.Push("17", 5), "017") << "a removed item's key is free again";
    EXPECT_EQ(queue.Size(), 4u);
    // The first item pushed stays in front, although 00017 would come before 17 in a sorted map.
    EXPECT_EQ(queue.Entries().front().second, 1);
}

}  // namespace
