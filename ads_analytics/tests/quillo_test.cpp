/*
 * Drives the SDK's start-up against a loopback server that answers the geolocation request.
 * Initialization is asynchronous, so the tests start it, turn the virtual loop until it settles
 * and then look at the token, the country, the identifiers and the log. Two tests call Initialize
 * twice, once during the first run and once after it, and in both the first token stays.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "ads_analytics/quillo/quillo.h"
#include "engine/log.h"
#include "quillo_test_support.h"
#include "testing_peers/loopback_http_server.h"
#include "testing_peers/run_until_settled.h"

namespace {

using namespace QuilloSdk::Core;
using Engine::Testing::HttpReply;

// The server is declared before the SDK because the SDK's initializer takes its URL. Members are
// destroyed in reverse, so the SDK pointer is released while the server still exists.
struct QuilloWorld : QuilloTesting::SdkWorld {
    Engine::Testing::LoopbackHttpServer server;
    std::shared_ptr<Quillo> quillo =
        std::make_shared<Quillo>(preferences, QuilloTesting::FixedPlatform(), server.Url("/geo"));
};

TEST(Quillo, ASecondInitializeWhileOneRunsAwaitsTheRunningOne) {
    QuilloWorld world;
    HttpReply slow = HttpReply::Text(200, R"({"countryCode": "DE"})");
    // Holds the answer back so that the first run is still open when the second call is checked.
    slow.delay = std::chrono::milliseconds(300);
    world.server.Route("/geo", slow);
    Engine::LogCapture log;
    auto first = world.quillo->Initialize("token-1");
    auto second = world.quillo->Initialize("token-2");
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "Initialization already in progress"));
    EXPECT_FALSE(second.IsCompleted()) << "the second call must not pretend the SDK is ready";
    Engine::Testing::RunUntilSettled(world.loop, [&] { return second.IsCompleted(); });
    EXPECT_TRUE(world.quillo->IsInitialized());
    EXPECT_EQ(world.quillo->DeviceProps().GetCountry(), "DE");
    EXPECT_EQ(world.quillo->Token(), "token-1");
    EXPECT_TRUE(first.IsCompleted());
}

TEST(Quillo, InitializeAfterItCompletedKeepsTheFirstTokenAndNeverLogsOne) {
    QuilloWorld world;
    world.server.Route("/geo", HttpReply::Text(200, "{}"));
    Engine::LogCapture log;
    Engine::Testing::AwaitResult(world.loop, world.quillo->Initialize("secret-token"));
    auto again = world.quillo->Initialize("other-token");
    EXPECT_TRUE(again.IsCompleted());
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "SDK already initialized"));
    EXPECT_EQ(world.quillo->Token(), "secret-token");
    // Both tokens contain this word, so one search covers them; a message that merely mentions the
    // word fails as well.
    for (const auto& entry : log.Entries())
        EXPECT_EQ(entry.message.find("token"), std::string::npos) << entry.message;
}

TEST(Quillo, InitializeLoadsTheUserRecordAndTheDeviceIdentifiers) {
    QuilloWorld world;
    world.server.Route("/geo", HttpReply::Text(200, "{}"));
    world.preferences->SetString("@QUILLO_SDK/EVENT_COUNTERS", R"({"session_first":1})");
    // Registered before Initialize, so that the identifier is already in the device properties
    // when Initialize completes.
    world.quillo->SetAppsFlyerIdGetter([] { return std::string("af"); });
    Engine::Testing::AwaitResult(world.loop, world.quillo->Initialize("t"));
    EXPECT_EQ(world.quillo->UserProps().EventCounters()["session_first"], 1);
    EXPECT_EQ(world.quillo->DeviceProps().GetIDFQ().size(), 36u);
    EXPECT_EQ(world.quillo->DeviceProps().GetAFID(), "af");
}

}  // namespace
