// The backend client against a scripted loopback backend: the calls on the wire, the token and its
// form, the shared registration, the fresh registration after a refused token, and time limits.
#include <gmock/gmock.h>

#include <chrono>
#include <string>
#include <vector>

#include "profile/backend/backend_request_exception.h"
#include "store_test_support.h"
#include "testing_peers/loopback_http_server.h"
#include "testing_peers/loopback_ports.h"

namespace ProfileTest {
namespace {

using Engine::Testing::HttpReply;
using Engine::Testing::HttpRequestRecord;
using ::testing::ElementsAre;

// The body of the standing /register reply, so a request that carries it proves the registration's
// token was used; the log checks search for the same text.
constexpr const char* kToken = "0123456789abcdef0123456789abcdef";

// Puts a scripted HTTP server behind the store that StoreWorld composes. Route gives a path its
// standing reply; a reply added with Enqueue is used once, ahead of the standing one and in the
// order queued. A test therefore queues its unusual answers first, lets the store run into them,
// and then reads back the requests the server recorded.
class BackendClientTest : public StoreWorld {
  protected:
    BackendClientTest() {
        // The standing replies have to be in place before Start(), because the start-up registers
        // by itself on a device without a token.
        backend.Route(Path("/register"), HttpReply::Text(200, kToken));
        backend.Route(Path("/data"), HttpReply::Text(200, "{\"userId\":\"17\"}", "application/json"));
        backend.Route(Path("/id"), HttpReply::Text(200, "17"));
        backend.Route(Path("/google/bind"), HttpReply::Text(200, "{\"userId\":\"17\"}", "application/json"));
        // 204 stands for an account without a stored profile; GetPlatformData turns it into an
        // empty optional.
        backend.Route(Path("/google/get"), HttpReply{204});
        SetBackendUrl(backend.Url("/api/v1/Users"));
    }

    static std::string Path(const std::string& call) { return "/api/v1/Users" + call; }

    // Method and path in the order the server recorded them, so comparing the exact list also
    // shows that no extra call was made.
    std::vector<std::string> Calls() const {
        std::vector<std::string> calls;
        for (const auto& request : backend.Requests()) calls.push_back(request.method + " " + request.path);
        return calls;
    }
    // A later match overwrites an earlier one, so a repeated call gives its latest request. If the
    // path was never called the result is a default-made record, and a check that a header is
    // absent then proves nothing by itself.
    HttpRequestRecord Last(const std::string& call) const {
        HttpRequestRecord found;
        for (const auto& request : backend.Requests())
            if (request.path == Path(call)) found = request;
        return found;
    }
    // The names of the app's own headers, in the order they went out.
    static std::vector<std::string> AppHeaders(const HttpRequestRecord& request) {
        std::vector<std::string> names;
        for (const auto& [name, value] : request.headers)
            if (name == "Authorization" || name == "Content-Type" || name == "Accept") names.push_back(name);
        return names;
    }

    // Runs the loop until the task is complete, then lets GetResult() throw what the task failed
    // with; null means success. The task is taken by reference and stays usable, so a caller may
    // read its result afterwards.
    template <class T>
    std::exception_ptr Failure(const Async::Task<T>& task) {
        Settle([&] { return task.IsCompleted(); });
        try {
            task.GetResult();
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    }

    // Entries are searched whatever their type, since a secret inside an exception text would be
    // as much a leak as one in a plain message.
    bool AnyLogContains(const std::string& text) const {
        for (const auto& entry : log.Entries())
            if (entry.message.find(text) != std::string::npos) return true;
        return false;
    }

    // Members are built before the constructor's body runs, so the server already has its URL when
    // SetBackendUrl asks for it.
    Engine::Testing::LoopbackHttpServer backend;
};

TEST_F(BackendClientTest, TheCallsGoOverTheWireAsTheBackendExpects) {
    Start();
    // Start() does not wait for the registration, so the token has to be awaited before it is
    // read.
    Settle([&] { return Token().has_value(); });
    EXPECT_EQ(*Token(), kToken);
    auto registration = Last("/register");
    EXPECT_EQ(registration.method, "GET");
    EXPECT_FALSE(registration.HasHeader("Authorization")) << "a plain GET";
    EXPECT_FALSE(registration.HasHeader("Content-Type"));

    Await(Store()->Save());
    EXPECT_EQ(Await(Store()->GetUserId()), "17");
    // The second question is answered from what the store remembers: the list of calls below has a
    // single GET for /id.
    EXPECT_EQ(Await(Store()->GetUserId()), "17");
    EXPECT_EQ(Await(Store()->GetPlatformData()), std::nullopt);
    EXPECT_EQ(Await(Store()->BindSocialPlatform()), "{\"userId\":\"17\"}");

    EXPECT_THAT(Calls(),
                ElementsAre("GET /api/v1/Users/register", "POST /api/v1/Users/data", "GET /api/v1/Users/id",
                            "POST /api/v1/Users/google/get", "POST /api/v1/Users/google/bind"));
    for (const char* call : {"/data", "/id", "/google/get", "/google/bind"}) {
        SCOPED_TRACE(call);
        auto request = Last(call);
        // ElementsAre checks the order too, and would fail on a header sent twice.
        EXPECT_THAT(AppHeaders(request), ElementsAre("Authorization", "Content-Type", "Accept"));
        EXPECT_EQ(request.Header("Authorization"), kToken) << "the token itself, no scheme";
        EXPECT_EQ(request.Header("Content-Type"), "application/json");
        EXPECT_EQ(request.Header("Accept"), "*/*");
    }
    // The upload is compared as text, so its indentation counts as well. This holds only while
    // nothing changes the user data between the save and this line.
    EXPECT_EQ(Last("/data").body, Json::Dump(Store()->UserData(), Json::Format::Indented));
    EXPECT_EQ(Last("/google/get").body, provider->authDocument);
    EXPECT_EQ(Last("/google/bind").body, provider->authDocument);

    // Searched after the last call, so that a leak by any of the five requests would show.
    for (const auto& secret : {std::string(kToken), std::string("auth-code-7"), std::string("$type")})
        EXPECT_FALSE(AnyLogContains(secret)) << secret;
    EXPECT_TRUE(log.Contains("[Auth] register toke = received"));
}

TEST_F(BackendClientTest, OnlyAReplyOfTheTokenFormIsStored) {
    // With a token already stored the start-up does not register, which leaves the queued replies
    // below to the explicit Register() calls.
    RegisteredDevice("earlier-token");
    Start();
    // The rows mark out the accepted form: 512 characters pass and 513 do not, and the punctuation
    // of the second row is allowed. Blanks, control characters and bytes beyond ASCII are refused.
    // The row with a trailing newline shows that a reply is not trimmed into shape first.
    const std::vector<std::pair<std::string, bool>> replies = {
        {kToken, true},
        {"A.b-c_~9/+=", true},
        {std::string(512, 'z'), true},
        {"", false},
        {"   ", false},
        {"abc def", false},
        {std::string(kToken) + "\n", false},
        {"tok\x01en", false},
        {"t\xc3\xa9ken", false},
        {std::string(513, 'z'), false},
        {"<html><body>Bad Gateway</body></html>", false},
    };
    for (const auto& [reply, accepted] : replies) {
        SCOPED_TRACE(reply);
        // An accepted row replaces the stored token, so it is put back before the next row;
        // otherwise a refused reply could not be seen to leave the old one alone.
        credentials->Set("BackendAuthToken", "earlier-token");
        backend.Enqueue(Path("/register"), HttpReply::Text(200, reply));
        auto registration = Store()->Register();
        auto failure = Failure(registration);
        if (accepted) {
            EXPECT_EQ(failure, nullptr);
            EXPECT_EQ(registration.GetResult(), reply);
            EXPECT_EQ(Token(), reply);
        } else {
            EXPECT_NE(failure, nullptr);
            EXPECT_EQ(Token(), "earlier-token") << "nothing is stored";
        }
    }
}

TEST_F(BackendClientTest, AFailedRegistrationLeavesTheDeviceUnauthenticatedAndTheNextSaveRegistersAgain) {
    // The empty reply is for the start-up's registration and the 500 for the one the first save
    // makes; the third attempt meets the standing reply.
    backend.Enqueue(Path("/register"), HttpReply::Text(200, ""));
    backend.Enqueue(Path("/register"), HttpReply::Text(500, "down"));
    Start();
    // The start-up's failure must be over before the save begins. A save made while that
    // registration was still running would share it, and the queued 500 would be left for a later
    // one.
    Settle([&] { return log.Contains(Engine::LogType::Exception, "the registration reply is not a token"); });
    Await(Store()->Save());
    EXPECT_FALSE(Token());
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Could not save remote data without authentication"));
    EXPECT_TRUE(DeviceProfile().contains("UpdateTime")) << "the device copy is written all the same";

    Await(Store()->Save());
    EXPECT_EQ(Token(), kToken);
    // Three registrations but one upload: the first save sent no data, having no token to send it
    // with.
    EXPECT_THAT(Calls(), ElementsAre("GET /api/v1/Users/register", "GET /api/v1/Users/register",
                                     "GET /api/v1/Users/register", "POST /api/v1/Users/data"));
}

TEST_F(BackendClientTest, TheStartUpsAndASavesRegistrationsAreOne) {
    Start();
    LoseFocus();
    LoseFocus();
    auto save = Store()->Save();
    // The awaited save finishes on its own upload, while those begun by the two losses of focus
    // may still be under way. Counting to four, one registration and three uploads, waits for them
    // too.
    Settle([&] { return save.IsCompleted() && backend.RequestCount() >= 4; });
    EXPECT_THAT(Calls(), ElementsAre("GET /api/v1/Users/register", "POST /api/v1/Users/data",
                                     "POST /api/v1/Users/data", "POST /api/v1/Users/data"));
    EXPECT_EQ(Last("/data").Header("Authorization"), kToken);
}

TEST_F(BackendClientTest, AnUploadAnsweredUnauthorisedRegistersAfreshAndUploadsOnceMore) {
    // A stored token makes the upload the first call, so the refusal is what triggers the
    // registration.
    RegisteredDevice("refused-token");
    backend.Enqueue(Path("/data"), HttpReply::Text(401, "unknown or missing token"));
    Start();
    auto reply = Await(Store()->Save());
    EXPECT_EQ(reply["userId"], "17");
    EXPECT_EQ(Token(), kToken);
    EXPECT_THAT(Calls(), ElementsAre("POST /api/v1/Users/data", "GET /api/v1/Users/register",
                                     "POST /api/v1/Users/data"));
    EXPECT_EQ(Last("/data").Header("Authorization"), kToken);

    // Once more only: a second refusal fails the save and keeps the new token.
    backend.Enqueue(Path("/data"), HttpReply::Text(401, "no"));
    backend.Enqueue(Path("/data"), HttpReply::Text(401, "no"));
    // A token different from kToken, so that the check below can tell a new registration from the
    // token already held.
    backend.Enqueue(Path("/register"), HttpReply::Text(200, "fresh-token-2"));
    auto failure = Failure(Store()->Save());
    ASSERT_NE(failure, nullptr);
    // Three requests from the first save, then an upload, a registration and a repeated upload.
    EXPECT_EQ(backend.RequestCount(), 6u);
    EXPECT_EQ(Token(), "fresh-token-2");

    // No refused token is lost: each is kept aside.
    std::vector<std::string> kept;
    // The keys entry holds a JSON array naming further entries, one for each token set aside. The
    // token from the last registration is not among them although it was refused too: it is still
    // the current one.
    for (const auto& key : Json::Parse(credentials->Get("BackendAuthToken.refused.keys").value_or("[]")))
        kept.push_back(credentials->Get(key.get<std::string>()).value_or("(none)"));
    EXPECT_THAT(kept, ElementsAre("refused-token", kToken));
    EXPECT_FALSE(AnyLogContains("refused-token"));
}

TEST_F(BackendClientTest, ATokenKeptAmongThePreferencesMovesToTheProtectedStore) {
    preferences->SetString("BackendAuthToken", "legacy-token");
    preferences->SetString("ProfileCache", "{}");
    Start();
    // Read without settling, so the move has to be finished by the time Start() returns.
    EXPECT_EQ(Token(), "legacy-token");
    EXPECT_FALSE(preferences->HasKey("BackendAuthToken"));
    Await(Store()->Save());
    // No registration: the moved token counts as the device's own, and the account behind it is
    // kept.
    EXPECT_THAT(Calls(), ElementsAre("POST /api/v1/Users/data"));
    EXPECT_EQ(Last("/data").Header("Authorization"), "legacy-token");
}

TEST_F(BackendClientTest, ThePlatformProfileIsADocumentOnlyWhenStatus200CarriesAnObject) {
    RegisteredDevice(kToken);
    Start();
    struct Case {
        HttpReply reply;
        bool fails;
        bool document;
    };
    // The status is judged before the body: the same object that is a document under 200 is none
    // under 202. An empty 200 means no profile, but a 200 with an array or broken JSON is a
    // failure. The 401 is queued once, so a repeated lookup would meet the standing 204 and
    // succeed; the expected failure shows that there is no repeat.
    const std::vector<Case> cases = {
        {HttpReply::Text(200, "{\"AppVersion\":\"1.3.0\"}", "application/json"), false, true},
        {HttpReply::Text(200, ""), false, false},
        {HttpReply{204}, false, false},
        {HttpReply::Text(202, "{\"AppVersion\":\"1.3.0\"}"), false, false},
        {HttpReply::Text(200, "[1,2]"), true, false},
        {HttpReply::Text(200, "not json"), true, false},
        {HttpReply::Text(401, "unknown or spent sign-in code"), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.status);
        backend.Enqueue(Path("/google/get"), c.reply);
        auto lookup = Store()->GetPlatformData();
        auto failure = Failure(lookup);
        EXPECT_EQ(failure != nullptr, c.fails);
        // GetResult() would throw again on a failed lookup, so the document is looked at only
        // after success.
        if (!failure) {
            EXPECT_EQ(lookup.GetResult().has_value(), c.document);
        }
    }
}

TEST_F(BackendClientTest, AnUnreachableBackendFailsEveryCallWhileTheProfileStaysOnTheDevice) {
    Engine::Testing::RefusingTcpPort refusing;
    // Two ways of having no backend: no address configured, and a port that refuses the
    // connection. Each round starts and stops its own services, so the second reads its URL
    // afresh.
    for (const auto& url : {std::string(), refusing.Url() + "api/v1/Users"}) {
        SCOPED_TRACE(url);
        SetBackendUrl(url);
        Start();
        Saving().GetPackage<int>("DEMO/STARS", 0)->SetItem(4);
        // A save that cannot upload still succeeds and returns the device's own data; after an
        // upload it returns the backend's reply instead.
        auto saved = Await(Store()->Save());
        EXPECT_EQ(saved, Store()->UserData()) << "nothing was uploaded";
        EXPECT_TRUE(DeviceProfile().contains("DEMO/STARS"));
        EXPECT_NE(Failure(Store()->GetUserId()), nullptr);
        kernel->Stop();
    }
}

// ---- time limits (real time: the peers answer in real time) and the registration's retries
// (loop time)

TEST_F(BackendClientTest, ASaveStopsWaitingForASlowRegistrationWhoseLateReplyStillGivesTheToken) {
    // The reply comes after 500 ms, well past the 100 ms limit. The limit ends the save's waiting
    // but not the registration, whose answer is still taken when it arrives.
    timeLimits.Request = std::chrono::milliseconds(100);
    HttpReply late = HttpReply::Text(200, kToken);
    late.delay = std::chrono::milliseconds(500);
    backend.Enqueue(Path("/register"), late);
    Start();
    Saving().GetPackage<int>("DEMO/STARS", 0)->SetItem(6);
    LoseFocus();
    EXPECT_TRUE(DeviceProfile().contains("DEMO/STARS")) << "before anything was awaited";
    Settle([&] {
        return log.Contains(Engine::LogType::Error, "Could not save remote data without authentication");
    });
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "The registration gave no answer within 100 ms"));
    EXPECT_FALSE(Token()) << "the save stopped waiting";

    Settle([&] { return Token().has_value(); });
    EXPECT_EQ(*Token(), kToken);
    // Ten minutes of loop time, enough for a wrongly scheduled retry to show up as a second
    // registration.
    loop.RunFor(600);
    Await(Store()->Save());
    EXPECT_THAT(Calls(), ElementsAre("GET /api/v1/Users/register", "POST /api/v1/Users/data"))
        << "one account: no second registration";
}

TEST_F(BackendClientTest, AFailedRegistrationIsTriedAgainWithGrowingPausesUntilItSucceeds) {
    timeLimits.FirstRegistrationRetry = std::chrono::seconds(5);
    timeLimits.LastRegistrationRetry = std::chrono::seconds(12);
    for (int i = 0; i < 3; ++i) backend.Enqueue(Path("/register"), HttpReply::Text(503, "busy"));
    Start();
    const auto failures = [&] { return log.Messages(Engine::LogType::Exception).size(); };
    Settle([&] { return failures() >= 1; });
    // Each pause runs from the frame in which the failure is handled.
    const std::vector<double> pauses = {5, 10, 12};
    for (std::size_t tries = 1; tries <= pauses.size(); ++tries) {
        SCOPED_TRACE(tries);
        // Stops half a second short of the pause. In the first round 4.5 seconds pass with one
        // request made, and Settle then runs on until the second has failed.
        loop.RunFor(pauses[tries - 1] - 0.5);
        EXPECT_EQ(backend.RequestCount(), tries) << "not before the pause is over";
        // Skipped in the last round, because the fourth attempt succeeds and a fourth failure
        // would never come.
        if (tries < pauses.size()) Settle([&] { return failures() >= tries + 1; });
    }
    Settle([&] { return Token().has_value(); });
    loop.RunFor(600);
    EXPECT_EQ(backend.RequestCount(), 4u) << "none once the device has its token";
}

TEST_F(BackendClientTest, TheStartUpsRemoteCheckFallsBackToTheLocalProfileWhenTheAccountPathIsSilent) {
    timeLimits = {std::chrono::milliseconds(200), std::chrono::milliseconds(200)};
    RegisteredDevice(kToken);
    preferences->SetString("PlatformUserId", "player-1");
    HttpReply silent = HttpReply::Text(200, "{\"AppVersion\":\"1.3.0\"}");
    // Far beyond the 200 ms limits, so within the test this peer counts as silent.
    silent.delay = std::chrono::minutes(5);
    backend.Route(Path("/google/get"), silent);
    for (const bool silentProvider : {false, true}) {
        SCOPED_TRACE(silentProvider);
        provider->silent = silentProvider;
        Start();
        // Without a remote profile there is nothing to choose between, so the child is not asked.
        EXPECT_EQ(screens->saveSelections, 0);
        EXPECT_TRUE(log.Contains(
            Engine::LogType::Exception,
            silentProvider ? "The sign-in provider gave no answer within 400 ms" : "no reply within"));
        kernel->Stop();
    }
    EXPECT_EQ(backend.RequestCount(), 1u) << "the silent provider's attempt sent nothing";
}

}  // namespace
}  // namespace ProfileTest
