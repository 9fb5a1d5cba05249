/*
 * Runs the UDP client against a loopback responder, with host names pinned so that no real lookup
 * is needed. Query makes the usual round of connect, send, receive and close as a coroutine, while
 * the test steps a virtual loop until the task has settled. The other tests drive the client
 * directly to reach states that Query does not pass through, such as a lookup that hangs or a
 * close while work is pending.
 */
#include <gtest/gtest.h>

#include <array>
#include <future>
#include <string>
#include <vector>

#include "async/async.h"
#include "engine/net/udp_client.h"
#include "testing_peers/loopback_ports.h"
#include "testing_peers/pinned_names.h"
#include "testing_peers/run_until_settled.h"
#include "testing_peers/sntp_responder.h"

using namespace Engine::Net;
using Engine::Testing::AwaitResult;
using Engine::Testing::PinnedNames;
using Engine::Testing::RunUntilSettled;
using Engine::Testing::SntpReply;
using Engine::Testing::SntpResponder;
using Engine::Testing::VirtualLoop;
using namespace std::chrono_literals;

namespace {

// 0x1B means version 3, client mode; the remaining 47 bytes stay zero.
std::array<std::uint8_t, 48> SntpRequest() {
    std::array<std::uint8_t, 48> request{};
    request[0] = 0x1B;
    return request;
}

// One query as the time service makes it; notes whether it resumed on the main thread.
Async::Task<std::vector<std::uint8_t>> Query(std::string host, std::uint16_t port,
                                             std::chrono::milliseconds wait, bool* onMainThread) {
    // The client lives in the coroutine frame, so it stays alive across both awaits. If one of
    // them throws, Close is skipped and the client ends with the frame.
    UdpClient client;
    co_await client.Connect(std::move(host), port);
    *onMainThread = Async::MainThread::IsMainThread();
    auto request = SntpRequest();
    client.Send(request);
    auto reply = co_await client.Receive(wait);
    *onMainThread = *onMainThread && Async::MainThread::IsMainThread();
    client.Close();
    co_return reply;
}

// Rethrows the task's failure through GetResult and sorts it by type, returning the message. The
// task must be completed, and an exception of another type, such as a cancellation, passes through
// to the test.
std::string FailureOf(const Async::Task<std::vector<std::uint8_t>>& task, const char*& kind) {
    try {
        task.GetResult();
        kind = "none";
        return "";
    } catch (const System::TimeoutException& e) {
        kind = "timeout";
        return e.what();
    } catch (const SocketException& e) {
        kind = "socket";
        return e.what();
    }
}

class UdpClientTest : public ::testing::Test {
  protected:
    // Members are destroyed in reverse order: the responder first, then the loop, and the pinned
    // names last, so the names are still in place while the loop winds down.
    PinnedNames names{{{"localhost", {"127.0.0.1"}}, {"time.mooble.test", {"127.0.0.1"}}}};
    VirtualLoop loop;
    SntpResponder responder;
};

TEST_F(UdpClientTest, ResolvesSendsAndReceivesOneDatagram) {
    // A literal address, a common name and a made-up one must lead to the same responder, which
    // therefore has three requests recorded at the end.
    for (const char* host : {"127.0.0.1", "localhost", "time.mooble.test"}) {
        SCOPED_TRACE(host);
        bool onMain = false;
        auto reply = AwaitResult(loop, Query(host, responder.Port(), 5s, &onMain));
        EXPECT_EQ(reply.size(), 48u);
        EXPECT_EQ(reply[0] & 0x7, 4) << "server mode";
        EXPECT_TRUE(onMain);
    }
    auto requests = responder.Requests();
    ASSERT_EQ(requests.size(), 3u);
    auto expected = SntpRequest();
    EXPECT_EQ(requests[0], std::vector<std::uint8_t>(expected.begin(), expected.end()));
}

TEST_F(UdpClientTest, FailuresEndTheQueryWithinItsBound) {
    responder.SetDefault(SntpReply::NoReply);
    struct Case {
        const char* name;
        std::string host;
        std::uint16_t port;
        const char* kind;
        const char* fragment;
    };
    const std::vector<Case> cases = {
        {"no reply", "127.0.0.1", responder.Port(), "timeout", "within 100 ms"},
        {"nobody listening", "127.0.0.1", Engine::Testing::UnusedUdpPort(), "socket", "refused"},
        {"unresolvable host", "nonexistent.invalid", 123, "socket", "Cannot resolve \"nonexistent.invalid\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool onMain = false;
        auto task = Query(c.host, c.port, 100ms, &onMain);
        RunUntilSettled(loop, [&] { return task.IsCompleted(); });
        const char* kind = "";
        std::string message = FailureOf(task, kind);
        EXPECT_STREQ(kind, c.kind);
        EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
    }
}

TEST_F(UdpClientTest, ANameLookupThatDoesNotAnswerEndsWithinItsBound) {
    std::promise<void> release;
    // This resolver blocks until the promise is fulfilled and stands in for the fixture's names. A
    // shared future is used because it can be copied along with the lambda and waited on through a
    // const capture.
    PinnedNames hanging([answer = release.get_future().share()](const std::string&) {
        answer.wait();
        return Engine::Net::NameLookup{{"127.0.0.1"}, {}};
    });
    UdpClient client;
    auto connect = client.Connect("time.mooble.test", responder.Port(), 100ms);
    RunUntilSettled(loop, [&] { return connect.IsCompleted(); });
    // Released only after Connect has ended, so the answer cannot be what ended it. The release
    // also lets the blocked lookup finish before the test leaves.
    release.set_value();
    try {
        connect.GetResult();
        ADD_FAILURE() << "connected";
    } catch (const System::TimeoutException& e) {
        EXPECT_NE(std::string(e.what()).find("Cannot resolve \"time.mooble.test\" within 100 ms"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(client.IsConnected());
}

TEST_F(UdpClientTest, ClosingOrCancellingEndsPendingWorkAsCancelled) {
    responder.SetDefault(SntpReply::NoReply);
    UdpClient client;
    AwaitResult(loop, client.Connect("127.0.0.1", responder.Port()));
    ASSERT_TRUE(client.IsConnected());

    Async::CancellationTokenSource cancel;
    auto cancelled = client.Receive(10s, cancel.Token());
    // One Receive may be pending at a time. The second call fails and leaves the first waiting, as
    // the cancellation below shows.
    EXPECT_THROW(client.Receive(10s).ForgetQuietly(), System::InvalidOperationException);
    cancel.Cancel();
    // The status is checked without running a frame: cancelling completes the task at once.
    EXPECT_EQ(cancelled.Status(), Async::TaskStatus::Canceled);

    // The cancelled Receive left the socket connected, so a new one can start. Close then ends it
    // as cancelled, and not as a socket failure.
    auto closed = client.Receive(10s);
    client.Close();
    EXPECT_EQ(closed.Status(), Async::TaskStatus::Canceled);
    EXPECT_FALSE(client.IsConnected());
    auto request = SntpRequest();
    EXPECT_THROW(client.Send(request), System::InvalidOperationException);

    UdpClient resolving;
    // Closes while the name is still being looked up, before there is a connection to close.
    auto connect = resolving.Connect("localhost", responder.Port());
    resolving.Close();
    EXPECT_EQ(connect.Status(), Async::TaskStatus::Canceled);
    loop.RunFrames(3);  // the resolver's late answer finds nobody waiting
}

}  // namespace
