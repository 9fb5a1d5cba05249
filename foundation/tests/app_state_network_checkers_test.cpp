/*
 * Checks the network status checker and its request adapter with real HTTP requests to a server on
 * the loopback address, while the virtual loop drives the waiting time between fetches. The
 * fixture collects the checker's notifications in one list. Moving the loop's time on makes a
 * fetch due, but the reply still has to come over a socket, so the tests follow RunFor with
 * SettleFetches before they look at the result.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/net/reachability.h"
#include "engine/net/web_request.h"
#include "engine/testing/virtual_loop.h"
#include "foundation/services/app_state/network_status_adapters.h"
#include "foundation/services/app_state/network_status_checkers.h"
#include "testing_peers/loopback_http_server.h"
#include "testing_peers/loopback_ports.h"
#include "testing_peers/run_until_settled.h"

using Engine::Net::NetworkReachability;
using Engine::Net::Reachability;
using Engine::Testing::HttpReply;
using Zorbin::NetworkStatus::NetworkStatusChecker;

namespace {

class StatusFileTest : public ::testing::Test {
  protected:
    StatusFileTest() {
        Reachability::SetForTests(NetworkReachability::ReachableViaLocalAreaNetwork);
        server.Route("/status", HttpReply::Text(200, "ok"));
        loop.RunFrame();
    }
    ~StatusFileTest() override { Reachability::Reset(); }

    std::shared_ptr<NetworkStatusChecker> Checker(std::string url) {
        // The 7 is the number of seconds between fetches, which the RunFor calls in the tests are
        // built around. The listener below writes into this fixture, so a checker that was started
        // has to be stopped before the test ends.
        auto checker = std::make_shared<NetworkStatusChecker>(std::move(url), 5, 7);
        checker->AddStatusChangeListener([this](bool connected) { changes.push_back(connected); });
        return checker;
    }
    bool Await(const Async::Task<bool>& task) { return Engine::Testing::AwaitResult(loop, task); }
    // Until the server has seen `count` fetches and every reply has been taken in.
    void SettleFetches(std::size_t count) {
        // Both conditions are needed. The server counts a request before the client has taken in
        // the reply, so the count alone could let a test read the status from before the fetch.
        Engine::Testing::RunUntilSettled(
            loop, [&] { return server.RequestCount() >= count && Engine::Net::ActiveRequestCount() == 0; });
    }

    Engine::Testing::VirtualLoop loop;
    Engine::Testing::LoopbackHttpServer server;
    std::vector<bool> changes;
};

TEST_F(StatusFileTest, OnlyASuccessfulFetchCountsAsOnline) {
    Engine::Testing::RefusingTcpPort refusing;
    server.Route("/down", HttpReply::Text(503, "maintenance"));
    server.Route("/redirected", HttpReply::Redirect(302, "/status"));
    struct Case {
        std::string url;
        bool online;
    };
    // The redirect counts as online because it is followed to /status, which answers 200. A path
    // with no route, a refused connection and an ftp address must all come out as a plain false.
    const Case cases[] = {{server.Url("/status"), true}, {server.Url("/redirected"), true},
                          {server.Url("/down"), false},  {server.Url("/missing"), false},
                          {refusing.Url(), false},       {"ftp://127.0.0.1/status", false}};
    for (const auto& c : cases) {
        auto checker = Checker(c.url);
        EXPECT_EQ(Await(checker->TestConnection(5)), c.online) << c.url;
    }
}

TEST_F(StatusFileTest, LosingReachabilityIsNoticedAtOnceButComingBackWaitsForTheNextFetch) {
    auto checker = Checker(server.Url("/status"));
    checker->Start();
    SettleFetches(1);
    EXPECT_TRUE(checker->IsConnected());
    // The checker already counted as connected before the first fetch, so a successful one is no
    // change and nobody is notified.
    EXPECT_TRUE(changes.empty());

    Reachability::SetForTests(NetworkReachability::NotReachable);
    // One frame is enough for the loss, with no fetch involved.
    loop.RunFrame();
    EXPECT_EQ(changes, std::vector<bool>{false});

    Reachability::SetForTests(NetworkReachability::ReachableViaLocalAreaNetwork);
    // Reachability is back, but after 3 s no fetch has confirmed it. The 4.1 s below bring the
    // total to 7.1 s, just past the next fetch.
    loop.RunFor(3);
    EXPECT_FALSE(checker->IsConnected());
    loop.RunFor(4.1);  // the next fetch, 7 s after the first
    SettleFetches(2);
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));

    // The host failing is offline too, at the next fetch.
    server.Route("/status", HttpReply::Text(500, "broken"));
    loop.RunFor(7.1);
    SettleFetches(3);
    EXPECT_EQ(changes, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(checker->IsConnected());
    checker->Stop();
}

TEST_F(StatusFileTest, StoppingAndStartingAgainLeavesOneTestLoop) {
    auto checker = Checker(server.Url("/status"));
    checker->Start();
    checker->Stop();
    checker->Start();
    // Each of the two starts sends a fetch at once, which makes two. After 7.1 s the surviving
    // loop adds a third, whereas a first loop that had outlived Stop would add a fourth.
    SettleFetches(2);
    loop.RunFor(7.1);
    SettleFetches(3);
    loop.RunFor(1);
    EXPECT_EQ(server.RequestCount(), 3u);
    checker->Stop();
    // Long enough for two more intervals of 7 s, so a loop still running after Stop would show up
    // in the count.
    loop.RunFor(15);
    EXPECT_EQ(server.RequestCount(), 3u);
}

TEST_F(StatusFileTest, TheRequestAdapterForwardsToItsCheckerAndMirrorsItsStatus) {
    Services::AppState::NetworkRequestStatusAdapter adapter(5, 7, server.Url("/status"));
    std::vector<bool> heard;
    adapter.AddStatusChangeListener([&](bool connected) { heard.push_back(connected); });
    // Replaces the good answer before the first fetch. The adapter goes from connected to
    // disconnected on the first test, which is reported, and the second failure changes nothing.
    server.Route("/status", HttpReply::Text(404, "gone"));
    EXPECT_FALSE(Await(adapter.TestActualConnection(3)));
    EXPECT_FALSE(adapter.IsConnected());
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_FALSE(Await(adapter.TestActualConnection(3)));
    EXPECT_EQ(heard, std::vector<bool>{false});  // once per change
}

}  // namespace
