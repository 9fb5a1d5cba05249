// Conversation turns and one-off requests against a scripted relay on loopback: what goes on the
// wire, what the child gets back, and what failures, stalls and late answers leave behind.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "assistant/assistant_service.h"
#include "async/testing/failure_of.h"
#include "engine/log.h"
#include "engine/net/web_request.h"
#include "engine/testing/virtual_loop.h"
#include "foundation/testing/null_analytics_service.h"
#include "json/value.h"
#include "testing_peers/loopback_http_server.h"
#include "testing_peers/run_until_settled.h"

namespace Services::TextSpeech {
namespace {

using Engine::Testing::HttpReply;

// Drives one assistant service through whole requests and checks both ends of each. Replies are
// scripted on the relay: Route sets the standing answer of a path, while Enqueue puts one answer
// ahead of it for a single request. Turn and FailedTurn start a request and pump the virtual loop
// until its task has settled, so the checks after them see the final state. The service's
// callbacks write into the fixture's fields, which is where the tests read spent tokens, the
// response count and analytics events.
const std::string kKey(64, 'k');

// Keeps the first parameter set of an event and drops the second, which the override leaves
// unnamed.
class RecordingAnalytics : public Analytics::Testing::NullAnalyticsService {
  public:
    void TrackEvent(const std::string& category, const std::string& action,
                    Analytics::AnalyticsParametersPtr parameters,
                    Analytics::AnalyticsParametersPtr) override {
        events.push_back({category + "/" + action, parameters});
    }
    struct Event {
        std::string name;
        Analytics::AnalyticsParametersPtr parameters;
    };
    std::vector<Event> events;
};

// The content may hold a JSON array of suggestions after the spoken text, as the raw answers below
// do. The token count is what the service is expected to report as spent.
std::string Answer(const std::string& content, int tokens = 5, const std::string& extra = "") {
    Json::Value entry = {{"role", "model"}, {"content", content}, {"emotion", "Happy"}};
    Json::Value body = {{"entry", entry}, {"clipUrl", "/clips/7.mp3"}, {"totalTokensUsage", tokens}};
    std::string text = Json::Dump(body);
    // The dump ends in the object's closing brace, so inserting at size() - 1 adds a member inside
    // it: "ignored":1 turns ...5} into ...5,"ignored":1}. The extra text must be a bare member
    // without a comma or braces.
    if (!extra.empty()) text.insert(text.size() - 1, "," + extra);
    return text;
}

HttpReply Json200(std::string body) {
    return HttpReply::Text(200, std::move(body), "application/json");
}

class AssistantTurnTest : public ::testing::Test {
  protected:
    // The service is declared last among the fields, so the analytics, the relay and the counters
    // already exist when its dependencies take their addresses. It is also destroyed first, before
    // anything its callbacks touch.
    AssistantTurnTest() : service(Settings(), Dependencies()) {
        relay.Route("/relay/gpt-assistant", Json200(Answer("Hello!")));
        EXPECT_TRUE(service.SetApiServerUrl(relay.Url("/relay/")));
        // Four entries of history are kept, so a request carries at most five with the new one.
        service.MaxContextLength = 4;
    }

    RelaySettings Settings() {
        RelaySettings settings;
        settings.apiKey = kKey;
        settings.timeout = std::chrono::milliseconds(300);
        return settings;
    }
    // The callbacks capture the fixture itself, so the service must not outlive it. The count is
    // read and written through a getter and a setter over the same field.
    AssistantServiceDependencies Dependencies() {
        return {[this](std::int32_t tokens) { spent.push_back(tokens); }, &analytics,
                [this] { return responseCount; }, [this](std::int32_t count) { responseCount = count; },
                [] { return 3.0; }};
    }

    // Returns on failure as well as success; the caller decides which of the two it expects.
    template <class T>
    void Settle(const Async::Task<T>& task) {
        Engine::Testing::RunUntilSettled(loop, [&] { return task.IsCompleted(); });
    }
    Response Turn(const std::string& text) {
        auto task = service.MakeRequest(text);
        Settle(task);
        return task.GetResult();
    }
    // Gives the failure as text. The tests compare it with "no failure", the text for a task that
    // succeeded.
    std::string FailedTurn(const std::string& text) {
        auto task = service.MakeRequest(text);
        Settle(task);
        return Async::Testing::FailureOf(task);
    }
    // The child's and the pet's entries of the last request, as role: content.
    std::vector<std::string> LastContext() {
        // At least one request must have reached the relay, since back() on an empty list is
        // undefined.
        std::vector<std::string> entries;
        const Json::Value body = Json::Parse(relay.Requests().back().body);
        for (const auto& entry : body["context"])
            entries.push_back(entry["role"].get<std::string>() + ": " + entry["content"].get<std::string>());
        return entries;
    }

    Engine::Testing::VirtualLoop loop;
    Engine::Testing::LoopbackHttpServer relay;
    RecordingAnalytics analytics;
    std::vector<std::int32_t> spent;
    std::int32_t responseCount = 0;
    AssistantService service;
};

TEST_F(AssistantTurnTest, ATurnPostsTheConversationWithTheKeyAndReadsTheAnswer) {
    // The child sees only the part before the array, while the history and the length in analytics
    // use the whole raw text.
    const std::string raw = "Let's dance!\n[{\"emoji\":\"💃\",\"content\":\"Yes\"}]";
    relay.Enqueue("/relay/gpt-assistant", Json200(Answer(raw, 12, R"("ignored":1)")));
    Response response = Turn("Hi pet");

    auto request = relay.Requests().back();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/relay/gpt-assistant");
    EXPECT_EQ(request.Header("Content-Type"), "application/json");
    EXPECT_EQ(request.Header("x-api-key"), kKey);
    EXPECT_EQ(LastContext(), std::vector<std::string>{"user: Hi pet"});

    EXPECT_EQ(response.Content, "Let's dance!");
    EXPECT_EQ(response.Emotion, "Happy");
    // The array names no third field, so the suggestion's last member stays empty.
    EXPECT_EQ(response.Suggestions, (std::vector<Suggestion>{{"💃", "Yes", std::nullopt}}));
    EXPECT_EQ(response.ClipPath, "/clips/7.mp3");
    EXPECT_EQ(spent, std::vector<std::int32_t>{12});
    EXPECT_EQ(responseCount, 1);
    EXPECT_FALSE(service.IsProcessing());
    ASSERT_TRUE(service.LastResponse());
    EXPECT_EQ(service.LastResponse()->Content, "Let's dance!");

    // Analytics learn the answer's length, not what the pet said to the child.
    ASSERT_EQ(analytics.events.size(), 1u);
    EXPECT_EQ(analytics.events[0].name, "assist/response");
    auto content = analytics.events[0].parameters->find("content");
    ASSERT_NE(content, analytics.events[0].parameters->end());
    // The size counts bytes of the raw answer: 47 here, with four for the emoji, against 12 for
    // the text shown.
    EXPECT_EQ(content->second, Analytics::AnalyticsValue(static_cast<std::int64_t>(raw.size())));

    Turn("Again");
    // The relay answered with the role "model", yet the entry goes back as "assistant", with the
    // suggestions still in its content.
    EXPECT_EQ(LastContext(), (std::vector<std::string>{"user: Hi pet", "assistant: " + raw, "user: Again"}));
}

TEST_F(AssistantTurnTest, AnAnswerWithoutSuggestionsShowsNoneOfTheEarlierOnes) {
    // The queued answer serves the first turn only; the second gets the standing "Hello!", which
    // has no array.
    relay.Enqueue("/relay/gpt-assistant", Json200(Answer("One [{\"emoji\":\"🙂\",\"content\":\"Old\"}]")));
    EXPECT_EQ(Turn("a").Suggestions.size(), 1u);
    EXPECT_TRUE(Turn("b").Suggestions.empty());
}

TEST_F(AssistantTurnTest, FailedTurnsKeepTheContextBoundedAndARetryIsNotDuplicated) {
    Turn("first");
    relay.Route("/relay/gpt-assistant", HttpReply::Text(500, "down"));
    // The history starts with two entries, so the failed texts soon push it past the limit of four
    // and the oldest entries drop out. The repeated "e" stands for a child trying again.
    for (const char* text : {"a", "b", "c", "d", "e", "e", "e"}) {
        EXPECT_NE(FailedTurn(text), "no failure");
        EXPECT_FALSE(service.IsProcessing());
        EXPECT_LE(LastContext().size(), 5u) << text;  // the kept entries and the new one
    }
    // Only the first turn succeeded, so only its tokens were spent.
    EXPECT_EQ(spent.size(), 1u);
    relay.Route("/relay/gpt-assistant", Json200(Answer("Back")));
    Turn("e");
    // "e" was sent four times in all but stands once, behind the four kept entries; "first" and
    // its answer have been trimmed away.
    EXPECT_EQ(LastContext(),
              (std::vector<std::string>{"user: a", "user: b", "user: c", "user: d", "user: e"}));
}

TEST_F(AssistantTurnTest, AnImpossibleCostFailsTheTurnWithoutTouchingTheBalance) {
    // Spending a negative count would raise the balance, so the turn has to fail before the
    // spending callback and the response counter run.
    relay.Enqueue("/relay/gpt-assistant", Json200(Answer("Free tokens!", -1000)));
    EXPECT_NE(FailedTurn("hi"), "no failure");
    EXPECT_TRUE(spent.empty());
    EXPECT_EQ(responseCount, 0);
}

TEST_F(AssistantTurnTest, AStalledRelayEndsTheTurnAtTheTimeOut) {
    HttpReply stalled = Json200(Answer("late"));
    // Far beyond the 300 ms limit in the settings, so the time-out ends the turn, not the answer.
    stalled.delay = std::chrono::seconds(10);
    relay.Enqueue("/relay/gpt-assistant", stalled);
    EXPECT_NE(FailedTurn("hi"), "no failure");
    EXPECT_FALSE(service.IsProcessing());
    EXPECT_TRUE(spent.empty());
}

TEST_F(AssistantTurnTest, ABodyReplacedDuringATurnIsNotWrittenOver) {
    auto task = service.MakeRequest("My name is Ann");
    // The answer still reaches the caller, but it must not be added to the new body, or the
    // cleared conversation would come back.
    service.SetCurrentBody({});  // the context is cleared while the relay thinks
    Settle(task);
    EXPECT_EQ(task.GetResult().Content, "Hello!");
    EXPECT_TRUE(service.CurrentBody().context.empty());
}

TEST_F(AssistantTurnTest, NoConversationTextNorKeyReachesTheLogs) {
    Engine::LogCapture log;
    // The entry has no content, so the turn fails while the reply holds the child's name; neither
    // the failure text nor the logs may quote that reply.
    relay.Enqueue("/relay/gpt-assistant", Json200(R"({"entry":{"emotion":"Sad"},"secret":"Ann is 5"})"));
    std::string failure = FailedTurn("I am Ann and I am 5");
    relay.Enqueue("/relay/gpt-assistant", Json200(Answer("Ann {is} five")));  // braces that are no JSON
    Turn("again, Ann");
    EXPECT_EQ(failure.find("Ann"), std::string::npos) << failure;
    for (const auto& entry : log.Entries()) {
        EXPECT_EQ(entry.message.find("Ann"), std::string::npos) << entry.message;
        EXPECT_EQ(entry.message.find(kKey), std::string::npos) << entry.message;
    }
}

TEST_F(AssistantTurnTest, TheKeyGoesNowhereButTheRelay) {
    Engine::Testing::LoopbackHttpServer other("localhost");
    other.Route("/steal", Json200(Answer("x")));
    // Following the redirect would carry the key header to the second server. The direct Post
    // below tries the same address without a redirect.
    relay.Enqueue("/relay/gpt-assistant", HttpReply::Redirect(302, other.Url("/steal")));
    EXPECT_NE(FailedTurn("hi"), "no failure");
    auto direct = service.Post(other.Url("/steal"), "{}");
    Settle(direct);
    EXPECT_NE(Async::Testing::FailureOf(direct), "no failure");
    EXPECT_EQ(other.RequestCount(), 0u);
}

TEST_F(AssistantTurnTest, ARefusedRelayAddressSendsNothing) {
    // After a refusal the earlier good address is not used as a fallback either, hence the zero
    // requests at the relay.
    EXPECT_FALSE(service.SetApiServerUrl("http://relay.example/"));
    EXPECT_NE(FailedTurn("hi"), "no failure");
    EXPECT_EQ(relay.RequestCount(), 0u);
}

TEST_F(AssistantTurnTest, ACachedSystemRequestGoesToTheCachedEndpointWithItsKey) {
    relay.Route("/relay/cached-gpt-assistant", Json200(Answer("Good morning!")));
    service.CurrentLangISO = "ru";
    auto task = service.MakeSystemRequest("Greet, please", true, "", "", std::nullopt, true);
    Settle(task);
    EXPECT_EQ(task.GetResult().Content, "Good morning!");
    Json::Value body = Json::Parse(relay.Requests().back().body);
    EXPECT_EQ(relay.Requests().back().path, "/relay/cached-gpt-assistant");
    // The key joins the language and the URL-encoded text with a semicolon: the comma becomes %2c
    // in lower case and the space a plus.
    EXPECT_EQ(body["requestKey"], "ru;Greet%2c+please");
    EXPECT_EQ(body["langKey"], "ru");
    EXPECT_EQ(body["streamTTS"], true);
    ASSERT_TRUE(service.LastResponse());
    EXPECT_EQ(service.LastResponse()->Content, "Good morning!");
    // A system request updates the last response but leaves the conversation alone, and the five
    // tokens its answer reports are not spent.
    EXPECT_TRUE(service.CurrentBody().context.empty());
    EXPECT_TRUE(spent.empty());
}

}  // namespace
}  // namespace Services::TextSpeech
