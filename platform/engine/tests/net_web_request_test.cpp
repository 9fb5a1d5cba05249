/*
 * Drives the web request class against HTTP servers on the loopback interface and compares both
 * ends: the result the caller gets and the request the server recorded. A request is configured,
 * sent once, and completes while the test steps the virtual loop, which is also where stream
 * handlers and awaiting coroutines run. Failures of the transfer come back as a result with an
 * error class and text; misuse throws, and a cancelled token ends the task as cancelled. Several
 * tests also check the process-wide count of active requests, which must return to zero.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "async/async.h"
#include "engine/exceptions.h"
#include "engine/net/web_request.h"
#include "engine/time.h"
#include "testing_peers/loopback_http_server.h"
#include "testing_peers/loopback_ports.h"
#include "testing_peers/pinned_names.h"
#include "testing_peers/run_until_settled.h"

using namespace Engine::Net;
using Engine::Testing::AwaitResult;
using Engine::Testing::HttpReply;
using Engine::Testing::LoopbackHttpServer;
using Engine::Testing::PinnedNames;
using Engine::Testing::RefusingTcpPort;
using Engine::Testing::RunUntilSettled;
using Engine::Testing::VirtualLoop;
using namespace std::chrono_literals;

namespace {

// The headers of `record` whose names are among `names`, in the order they arrived.
std::vector<std::pair<std::string, std::string>> Only(const Engine::Testing::HttpRequestRecord& record,
                                                      const std::vector<std::string>& names) {
    // Going through the headers in the outer loop keeps their arrival order. Names are compared
    // with exact case, and a header sent twice is kept twice, so an unwanted duplicate makes the
    // comparison fail.
    std::vector<std::pair<std::string, std::string>> kept;
    for (const auto& header : record.headers)
        for (const auto& name : names)
            if (header.first == name) kept.push_back(header);
    return kept;
}

class WebRequestTest : public ::testing::Test {
  protected:
    // Takes the request by reference because it has to outlive the wait: destroying it would abort
    // the transfer.
    WebRequestResult SendAndWait(WebRequest& request) { return AwaitResult(loop, request.Send()); }

    // The second name has an IPv6 and an IPv4 address, so the "pinned name" case also covers a
    // host with more than one answer.
    PinnedNames names{{{"localhost", {"127.0.0.1"}}, {"backend.mooble.test", {"::1", "127.0.0.1"}}}};
    VirtualLoop loop;
    // Declared last and so destroyed first: the server stops, cutting short delayed replies,
    // before the loop and the pinned names go.
    LoopbackHttpServer server;
};

TEST_F(WebRequestTest, MethodHeadersInOrderAndBodyReachTheServer) {
    // Non-ASCII on purpose: in UTF-8 this text has 19 characters but 23 bytes, so a length counted
    // in characters would cut the body short.
    const std::string body = "{\"name\":\"Mööble ✓\"}";
    struct Case {
        std::string method;
        std::string body;
    };
    const std::vector<Case> cases = {
        {"GET", ""}, {"POST", body}, {"PUT", body}, {"PATCH", body}, {"DELETE", ""}};
    server.Route("/users/data", HttpReply::Text(200, "ok"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        // The route is found by path alone, while the recorded target must still carry the query.
        WebRequest request(server.Url("/users/data?v=1"), c.method);
        request.SetRequestHeader("X-Last-Set-First", "1");
        request.SetRequestHeader("Authorization", "token-abc");
        request.SetRequestHeader("Content-Type", "application/json");
        request.SetRequestHeader("Accept", "*/*");
        if (!c.body.empty()) request.SetBody(c.body);
        auto result = SendAndWait(request);
        ASSERT_EQ(result.result, RequestResult::Success) << result.error;
        EXPECT_EQ(result.text, "ok");

        auto record = server.Requests().back();
        EXPECT_EQ(record.method, c.method);
        EXPECT_EQ(record.target, "/users/data?v=1");
        EXPECT_EQ(record.body, c.body);
        // Filtering to the four names leaves out headers that the transport adds by itself, such
        // as Host.
        EXPECT_EQ(Only(record, {"X-Last-Set-First", "Authorization", "Content-Type", "Accept"}),
                  (std::vector<std::pair<std::string, std::string>>{{"X-Last-Set-First", "1"},
                                                                    {"Authorization", "token-abc"},
                                                                    {"Content-Type", "application/json"},
                                                                    {"Accept", "*/*"}}));
    }
}

// Success covers 201 as well as 200. The header set as X-Request-Id is asked for in lower case to
// show that lookup ignores case, and a missing header gives an empty optional, not an empty
// string.
TEST_F(WebRequestTest, ResponseStatusHeadersAndFinalAddressAreReported) {
    HttpReply reply = HttpReply::Text(201, "created");
    reply.headers.emplace_back("X-Request-Id", "42");
    server.Route("/register", reply);
    WebRequest request = WebRequest::Get(server.Url("/register"));
    auto result = SendAndWait(request);
    EXPECT_TRUE(result.IsSuccess());
    EXPECT_EQ(result.responseCode, 201);
    EXPECT_EQ(result.GetResponseHeader("x-request-id"), "42");
    EXPECT_EQ(result.GetResponseHeader("Content-Type"), "text/plain");
    EXPECT_FALSE(result.GetResponseHeader("X-Missing").has_value());
    EXPECT_EQ(result.url, server.Url("/register"));
    EXPECT_TRUE(result.error.empty());
}

TEST_F(WebRequestTest, OutcomesFallIntoTheirErrorClasses) {
    // Kept alive for the whole test so that its port goes on refusing.
    RefusingTcpPort refusing;
    server.Route("/ok", HttpReply::Text(200, "fine"));
    server.Route("/missing", HttpReply::Text(404, "no such thing"));
    server.Route("/broken", HttpReply::Text(500, "oops"));
    HttpReply cut = HttpReply::Text(200, std::string(4096, 'x'));
    // The connection drops after the status line has arrived, so the result is a connection error
    // that still carries code 200.
    cut.bodyMode = HttpReply::BodyMode::DisconnectMidBody;
    server.Route("/cut", cut);
    HttpReply slow = HttpReply::Text(200, "late");
    slow.delay = 10s;  // cut short when the server stops
    server.Route("/slow", slow);

    struct Case {
        const char* name;
        std::string url;
        std::chrono::milliseconds timeout;
        RequestResult expected;
        long code;
        std::string text;
        bool timedOut;
    };
    // Code 0 means that no status line was received, as with a refused port, an unknown host or a
    // time-out. A 404 or 500 is a complete reply and keeps its body, though it counts as a
    // protocol error. An empty timeout leaves the request's default in place.
    const std::vector<Case> cases = {
        {"200", server.Url("/ok"), {}, RequestResult::Success, 200, "fine", false},
        {"404", server.Url("/missing"), {}, RequestResult::ProtocolError, 404, "no such thing", false},
        {"500", server.Url("/broken"), {}, RequestResult::ProtocolError, 500, "oops", false},
        {"refused port", refusing.Url(), {}, RequestResult::ConnectionError, 0, "", false},
        {"pinned name",
         "http://backend.mooble.test:" + std::to_string(server.Port()) + "/ok",
         {},
         RequestResult::Success,
         200,
         "fine",
         false},
        {"unresolvable host",
         "http://nonexistent.invalid/",
         {},
         RequestResult::ConnectionError,
         0,
         "",
         false},
        {"disconnect mid-body", server.Url("/cut"), {}, RequestResult::ConnectionError, 200, "", false},
        {"time-out", server.Url("/slow"), 200ms, RequestResult::ConnectionError, 0, "", true},
        {"not http", "file:///etc/passwd", {}, RequestResult::ConnectionError, 0, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WebRequest request = WebRequest::Get(c.url);
        if (c.timeout.count() > 0) request.SetTimeout(c.timeout);
        auto result = SendAndWait(request);
        EXPECT_EQ(result.result, c.expected) << ToString(result.result) << ": " << result.error;
        EXPECT_EQ(result.responseCode, c.code);
        // An empty expected text means "not checked", because a transfer cut short may leave part
        // of the body in the result.
        if (!c.text.empty()) {
            EXPECT_EQ(result.text, c.text);
        }
        EXPECT_EQ(result.timedOut, c.timedOut);
        // The error text is empty exactly when the request succeeded.
        EXPECT_EQ(result.error.empty(), c.expected == RequestResult::Success);
        if (c.url.find(".invalid") != std::string::npos) {
            EXPECT_NE(result.error.find("Cannot resolve destination host"), std::string::npos)
                << result.error;
        }
    }
}

// The body is ten times the bound of 100 bytes. The transfer itself works, so this is a data
// processing error and not a connection error, and the message names the bound.
TEST_F(WebRequestTest, RepliesLargerThanTheBoundAreADataProcessingError) {
    server.Route("/big", HttpReply::Text(200, std::string(1000, 'b')));
    WebRequest request = WebRequest::Get(server.Url("/big"));
    request.SetMaxResponseBytes(100);
    auto result = SendAndWait(request);
    EXPECT_EQ(result.result, RequestResult::DataProcessingError);
    EXPECT_NE(result.error.find("100 bytes"), std::string::npos);
}

TEST_F(WebRequestTest, CompressedRepliesArriveDecodedWithinTheBound) {
    const std::string text = "{\"profile\":\"" + std::string(2000, 'p') + "\"}";
    server.Route("/profile", HttpReply::Gzip(200, text, "application/json"));
    // 8 MB of zeros packs into a few kilobytes: only the decoded size shows it is too large.
    server.Route("/bomb", HttpReply::Gzip(200, std::string(8u << 20, '\0')));
    // 262,144 bytes: far above the 2,014 bytes of the profile text and a thirty-second of the
    // 8,388,608 decoded zeros.
    constexpr std::size_t kBound = 256u << 10;
    struct Case {
        const char* name;
        std::string path;
        std::string acceptEncoding;  // empty: the caller sets none
        bool streams;
        RequestResult expected;
    };
    const std::vector<Case> cases = {
        {"caller asks for gzip", "/profile", "gzip", false, RequestResult::Success},
        {"caller asks for nothing", "/profile", "", false, RequestResult::Success},
        {"streamed", "/profile", "", true, RequestResult::Success},
        {"bomb in memory", "/bomb", "gzip", false, RequestResult::DataProcessingError},
        {"bomb streamed", "/bomb", "", true, RequestResult::DataProcessingError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WebRequest request = WebRequest::Get(server.Url(c.path));
        request.SetMaxResponseBytes(kBound);
        if (!c.acceptEncoding.empty()) request.SetRequestHeader("Accept-Encoding", c.acceptEncoding);
        std::string streamed;
        if (c.streams) request.SetStreamHandler([&streamed](std::string_view chunk) { streamed += chunk; });
        auto result = SendAndWait(request);
        EXPECT_EQ(result.result, c.expected) << ToString(result.result) << ": " << result.error;
        // gzip must be offered even when the caller sets no Accept-Encoding, and decoding must
        // work the same in both cases.
        auto offered = server.Requests().back().Header("Accept-Encoding").value_or("");
        EXPECT_NE(offered.find("gzip"), std::string::npos) << offered;
        if (c.expected == RequestResult::Success) {
            EXPECT_EQ(c.streams ? streamed : result.text, text);
        } else {
            EXPECT_NE(result.error.find(std::to_string(kBound) + " bytes"), std::string::npos)
                << result.error;
            // A streamed reply may have delivered some chunks before the bound was hit, so the
            // test limits what came through and does not demand that nothing did.
            EXPECT_LE(result.text.size() + streamed.size(), kBound);
        }
    }
}

// Collects what a stream handler sees and where.
struct StreamLog {
    std::vector<std::string> chunks;
    // Once false it stays false. With no chunks it is still true, so it says something only
    // together with a check that chunks arrived.
    bool allOnMainThread = true;
    std::string Joined() const {
        std::string all;
        for (const auto& chunk : chunks) all += chunk;
        return all;
    }
};

TEST_F(WebRequestTest, StreamedChunksArriveInOrderOnTheMainThreadBeforeTheEnd) {
    // The 30 ms pauses between the pieces leave time to see the first chunk while the stream is
    // still running.
    server.Route("/voice.mp3", HttpReply::Stream({"ID3-", "frame-1 ", "frame-2 ", "frame-3"}, 30ms));
    StreamLog log;
    WebRequest request = WebRequest::Get(server.Url("/voice.mp3"));
    // The view is copied into a string because its bytes are only lent for the call. The log is
    // declared before the request, so it outlives the handler that refers to it.
    request.SetStreamHandler([&log](std::string_view chunk) {
        log.chunks.emplace_back(chunk);
        log.allOnMainThread = log.allOnMainThread && Async::MainThread::IsMainThread();
    });
    auto task = request.Send();
    // Stops at the first chunk, not at the end of the task, so the next check can show that
    // delivery does not wait for the whole body.
    RunUntilSettled(loop, [&] { return !log.chunks.empty(); });
    EXPECT_FALSE(task.IsCompleted()) << "the first chunk should come before the end of the stream";
    auto result = AwaitResult(loop, task);
    EXPECT_TRUE(result.IsSuccess()) << result.error;
    // The joined text is compared because a transfer may split or merge the pieces the server
    // wrote; their order is what counts.
    EXPECT_EQ(log.Joined(), "ID3-frame-1 frame-2 frame-3");
    EXPECT_TRUE(log.allOnMainThread);
    // Streamed bytes go to the handler and are not collected in the result a second time.
    EXPECT_TRUE(result.text.empty());
}

TEST_F(WebRequestTest, StreamHandlersSeeNoErrorBodiesAndTheirFailuresEndTheRequest) {
    server.Route("/gone", HttpReply::Text(404, "not here"));
    server.Route("/voice", HttpReply::Stream({"a", "b", "c"}, 10ms));

    StreamLog log;
    WebRequest missing = WebRequest::Get(server.Url("/gone"));
    // The handler must not be given the 404 page, which would otherwise be taken for content. The
    // page goes into the result's text instead.
    missing.SetStreamHandler([&log](std::string_view chunk) { log.chunks.emplace_back(chunk); });
    auto result = SendAndWait(missing);
    EXPECT_EQ(result.result, RequestResult::ProtocolError);
    EXPECT_EQ(result.text, "not here");
    EXPECT_TRUE(log.chunks.empty());

    WebRequest failing = WebRequest::Get(server.Url("/voice"));
    // The exception does not escape into the loop. It ends this request, and its message becomes
    // part of the error text.
    failing.SetStreamHandler([](std::string_view) { throw std::runtime_error("decoder broke"); });
    result = SendAndWait(failing);
    EXPECT_EQ(result.result, RequestResult::DataProcessingError);
    EXPECT_NE(result.error.find("decoder broke"), std::string::npos);
    EXPECT_EQ(ActiveRequestCount(), 0u);
}

// An origin here includes the port: the same host on another port is treated like another host.
// Cookie and Authorization are dropped on the way there, while an ordinary header such as X-Client
// goes along.
TEST_F(WebRequestTest, CredentialsNeverFollowARedirectToAnotherOrigin) {
    LoopbackHttpServer otherHost("localhost");  // same machine, another host name
    LoopbackHttpServer otherPort;               // same host name, another port
    otherHost.Route("/target", HttpReply::Text(200, "there"));
    otherPort.Route("/target", HttpReply::Text(200, "there"));
    server.Route("/target", HttpReply::Text(200, "here"));
    server.Route("/to-host", HttpReply::Redirect(302, otherHost.Url("/target")));
    server.Route("/to-port", HttpReply::Redirect(307, otherPort.Url("/target")));
    // A relative location, which has to be resolved against the address of the request that was
    // redirected.
    server.Route("/to-self", HttpReply::Redirect(301, "/target"));

    struct Case {
        const char* name;
        std::string path;
        LoopbackHttpServer* landing;
        bool keepsCredentials;
    };
    const std::vector<Case> cases = {
        {"other host", "/to-host", &otherHost, false},
        {"other port", "/to-port", &otherPort, false},
        {"same origin", "/to-self", &server, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WebRequest request = WebRequest::Get(server.Url(c.path));
        request.SetRequestHeader("Authorization", "secret-token");
        request.SetRequestHeader("Cookie", "session=1");
        request.SetRequestHeader("X-Client", "mooble");
        auto result = SendAndWait(request);
        ASSERT_TRUE(result.IsSuccess()) << result.error;
        EXPECT_EQ(result.url, c.landing->Url("/target"));
        // Looks at the server where the redirect should end, since the first server got the
        // credentials in any case.
        auto landed = c.landing->Requests().back();
        EXPECT_EQ(landed.path, "/target");
        EXPECT_EQ(landed.HasHeader("Authorization"), c.keepsCredentials);
        EXPECT_EQ(landed.HasHeader("Cookie"), c.keepsCredentials);
        EXPECT_EQ(landed.Header("X-Client"), "mooble");
    }
}

TEST_F(WebRequestTest, RedirectsTurnPostIntoGetAsBrowsersDoAndEndAfterTheLimit) {
    server.Route("/see-other", HttpReply::Redirect(303, "/target"));
    server.Route("/keep", HttpReply::Redirect(307, "/target"));
    server.Route("/target", HttpReply::Text(200, "done"));
    server.Route("/loop", HttpReply::Redirect(302, "/loop"));

    // After a 303 the follow-up is a GET, so the body goes, and with it the Content-Type that
    // described it.
    WebRequest seeOther = WebRequest::Post(server.Url("/see-other"), "{}", "application/json");
    ASSERT_TRUE(SendAndWait(seeOther).IsSuccess());
    auto landed = server.Requests().back();
    EXPECT_EQ(landed.method, "GET");
    EXPECT_TRUE(landed.body.empty());
    EXPECT_FALSE(landed.HasHeader("Content-Type"));

    // A 307 must repeat the request as it was, with its method and body.
    WebRequest keep = WebRequest::Post(server.Url("/keep"), "{}", "application/json");
    ASSERT_TRUE(SendAndWait(keep).IsSuccess());
    landed = server.Requests().back();
    EXPECT_EQ(landed.method, "POST");
    EXPECT_EQ(landed.body, "{}");

    WebRequest endless = WebRequest::Get(server.Url("/loop"));
    auto result = SendAndWait(endless);
    EXPECT_EQ(result.result, RequestResult::ConnectionError);
    // The two posts above took two requests each, which makes 4. The endless one adds its first
    // request and one for each of the MaxRedirects steps it may follow; the next redirect is the
    // error.
    EXPECT_EQ(server.Requests().size(), 4u + WebRequest::MaxRedirects + 1);

    WebRequest unfollowed = WebRequest::Get(server.Url("/keep"));
    // With following turned off, the redirect itself is the reply: it counts as a success, and the
    // Location is handed over just as the server sent it.
    unfollowed.SetFollowRedirects(false);
    result = SendAndWait(unfollowed);
    EXPECT_TRUE(result.IsSuccess());
    EXPECT_EQ(result.responseCode, 307);
    EXPECT_EQ(result.GetResponseHeader("Location"), "/target");
}

TEST_F(WebRequestTest, HttpContinueHandshakeCanBeTurnedOff) {
    server.Route("/data", HttpReply::Text(200, "ok"));
    const std::string body(2 << 20, 'p');  // large enough for curl to ask for "100 Continue"
    // The Expect header shows whether the handshake was asked for. The body of 2,097,152 bytes
    // must arrive whole either way.
    for (bool use : {true, false}) {
        SCOPED_TRACE(use);
        WebRequest request = WebRequest::Post(server.Url("/data"), body, "application/json");
        request.SetUseHttpContinue(use);
        ASSERT_TRUE(SendAndWait(request).IsSuccess());
        auto record = server.Requests().back();
        EXPECT_EQ(record.HasHeader("Expect"), use);
        EXPECT_EQ(record.body, body);
    }
}

TEST_F(WebRequestTest, TheLoopKeepsSteppingWhileRequestsAreInFlight) {
    HttpReply slow = HttpReply::Text(200, "late");
    slow.delay = 150ms;
    server.Route("/slow", slow);
    std::vector<WebRequest> requests;
    std::vector<Async::Task<WebRequestResult>> tasks;
    // The vector is filled before the first Send, so its growth moves requests that are not yet in
    // flight.
    for (int i = 0; i < 5; ++i) requests.push_back(WebRequest::Get(server.Url("/slow")));
    for (auto& request : requests) tasks.push_back(request.Send());
    // Counted before a frame has run: a request is active from the call to Send.
    EXPECT_EQ(ActiveRequestCount(), 5u);

    auto firstFrame = Engine::Time::FrameCount();
    int framesWhileInFlight = 0;
    // The condition is evaluated again and again while the loop is stepped. More than one
    // unfinished check means that waiting for the replies did not block the loop.
    RunUntilSettled(loop, [&] {
        bool allDone = std::all_of(tasks.begin(), tasks.end(), [](const auto& t) { return t.IsCompleted(); });
        if (!allDone) ++framesWhileInFlight;
        return allDone;
    });
    EXPECT_GT(framesWhileInFlight, 1);
    EXPECT_GT(Engine::Time::FrameCount() - firstFrame, 1);
    for (const auto& task : tasks) EXPECT_TRUE(task.GetResult().IsSuccess());
    EXPECT_EQ(ActiveRequestCount(), 0u);
}

// A flow as app code writes it: awaits the request and notes where it resumed.
Async::Task<std::string> FetchText(std::string url, bool* resumedOnMainThread) {
    // The address is taken by value and the request is a local of the coroutine, so both stay
    // alive in its frame while it is suspended.
    WebRequest request = WebRequest::Get(std::move(url));
    WebRequestResult result = co_await request.Send();
    *resumedOnMainThread = Async::MainThread::IsMainThread();
    co_return result.text;
}

TEST_F(WebRequestTest, AwaitingFlowsResumeOnTheMainThread) {
    server.Route("/hello", HttpReply::Text(200, "hello"));
    bool onMain = false;
    auto task = FetchText(server.Url("/hello"), &onMain);
    EXPECT_EQ(AwaitResult(loop, task), "hello");
    EXPECT_TRUE(onMain);
}

TEST_F(WebRequestTest, CancellingAbortingOrDroppingARequestEndsItsTransfer) {
    HttpReply slow = HttpReply::Text(200, "late");
    slow.delay = 10s;
    server.Route("/slow", slow);

    Async::CancellationTokenSource cancel;
    WebRequest cancelled = WebRequest::Get(server.Url("/slow"));
    auto cancelledTask = cancelled.Send(cancel.Token());
    // Waits until the server has the request, so that the cancellation hits a transfer under way
    // and not one about to start.
    RunUntilSettled(loop, [&] { return server.RequestCount() == 1; });
    cancel.Cancel();
    // Cancelling through the token ends the task as cancelled, which differs from Abort below.
    EXPECT_EQ(cancelledTask.Status(), Async::TaskStatus::Canceled);
    EXPECT_FALSE(cancelled.IsInFlight());

    WebRequest aborted = WebRequest::Get(server.Url("/slow"));
    auto abortedTask = aborted.Send();
    // No frame has run since Send. Abort completes the task at once with an ordinary result, so
    // GetResult returns here instead of throwing.
    aborted.Abort();
    auto result = abortedTask.GetResult();
    EXPECT_EQ(result.result, RequestResult::ConnectionError);
    EXPECT_TRUE(result.aborted);

    // Declared outside the block so that it outlives its request. The request's destructor must
    // complete the task, or a waiting coroutine would hang.
    Async::Task<WebRequestResult> droppedTask;
    {
        WebRequest dropped = WebRequest::Get(server.Url("/slow"));
        droppedTask = dropped.Send();
    }
    ASSERT_TRUE(droppedTask.IsCompleted());
    EXPECT_TRUE(droppedTask.GetResult().aborted);
    EXPECT_EQ(ActiveRequestCount(), 0u);

    Async::CancellationTokenSource early;
    early.Cancel();
    WebRequest never = WebRequest::Get(server.Url("/never"));
    // With a token that is already cancelled nothing may be sent. The frames that follow give a
    // stray request time to reach the server before its records are searched.
    EXPECT_EQ(never.Send(early.Token()).Status(), Async::TaskStatus::Canceled);
    loop.RunFrames(3);
    for (const auto& record : server.Requests()) EXPECT_NE(record.path, "/never");
}

TEST_F(WebRequestTest, MisuseAndUnsafeHeadersAreRefused) {
    WebRequest request = WebRequest::Get(server.Url("/"));
    EXPECT_EQ(request.Timeout(), WebRequest::DefaultTimeout);
    // A timeout of zero selects the default; it means neither "no limit" nor "at once".
    request.SetTimeout(0ms);
    EXPECT_EQ(request.Timeout(), WebRequest::DefaultTimeout);
    EXPECT_THROW(request.SetRequestHeader("Bad Name", "x"), System::ArgumentException);
    // A line break in a value would end the header and start another one, so the value is refused
    // when it is set, before anything is sent.
    EXPECT_THROW(request.SetRequestHeader("X-Smuggle", "a\r\nHost: elsewhere"), System::ArgumentException);
    EXPECT_THROW(WebRequest(server.Url("/"), "GET /x"), System::ArgumentException);
    request.SetRequestHeader("X-Twice", "first");
    request.SetRequestHeader("x-twice", "second");
    // Header names are matched without regard to case. The second call replaces the value but
    // keeps the place and spelling of the first.
    EXPECT_EQ(request.RequestHeaders(), (HeaderList{{"X-Twice", "second"}}));

    auto task = request.Send();
    // A request in flight accepts neither a second Send nor a new body, and the attempts leave the
    // running transfer alone: it is awaited to its end below.
    EXPECT_THROW(request.Send().ForgetQuietly(), System::InvalidOperationException);
    EXPECT_THROW(request.SetBody("late"), System::InvalidOperationException);
    AwaitResult(loop, task);
}

// A flow whose loop goes away while its request is in flight.
Async::Task<> AwaitForever(std::string url, int* framesDestroyed) {
    // Counts destructions of the coroutine frame. A coroutine suspended for good does not reach
    // its last line, but destroying its frame still runs the destructors of its locals.
    struct Guard {
        int* count;
        ~Guard() { ++*count; }
    } guard{framesDestroyed};
    WebRequest request = WebRequest::Get(std::move(url));
    co_await request.Send();
}

// A plain test without the fixture, because the loop has to end in the middle of it. The counter
// and the task are declared outside the block, since both are used after the loop has gone.
TEST(WebRequestLoop, RequestsInFlightAreReleasedWithTheirLoop) {
    LoopbackHttpServer server;
    HttpReply slow = HttpReply::Text(200, "late");
    slow.delay = 10s;
    server.Route("/slow", slow);
    int destroyed = 0;
    Async::Task<> task;
    {
        VirtualLoop loop;
        task = AwaitForever(server.Url("/slow"), &destroyed);
        // Makes sure that the coroutine is suspended on a transfer the server has already taken,
        // and not on one still being set up.
        RunUntilSettled(loop, [&] { return server.RequestCount() == 1; });
        EXPECT_EQ(destroyed, 0);
    }
    // Exactly one: the frame is neither leaked nor destroyed twice, although the task handle still
    // exists.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(ActiveRequestCount(), 0u);
    // With no loop left there is nothing to complete a request on, so Send throws instead of
    // returning a task that could not finish.
    EXPECT_THROW(WebRequest::Get(server.Url("/slow")).Send().ForgetQuietly(),
                 System::InvalidOperationException);
}

}  // namespace
