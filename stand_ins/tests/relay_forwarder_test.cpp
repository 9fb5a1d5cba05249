// The relay in front of a chat-completions server: what it sends there and how the reply comes
// back as the relay's answer.
#include <gtest/gtest.h>

#include "json/value.h"
#include "relay_support.h"
#include "testing_peers/loopback_http_server.h"

namespace {

using namespace RelayTesting;
using Engine::Testing::HttpReply;

// Runs the relay against a loopback model server and looks at both ends of the exchange. Each test
// first gives the model its replies, then posts a turn to the relay, and last checks the relay's
// answer and the requests the model recorded. Replies for the same path are queued in the order
// the relay asks: the conversation first, then the emotion, then the suggestions. The model has to
// exist before the relay, whose settings hold the model's address.
const std::string kPath = "/v1/chat/completions";

// Builds the reply in the chat-completions shape: one choice holding the message, and the token
// usage. The counts default to zero for tests that don't check sums.
HttpReply Completion(const Json::Value& message, int promptTokens = 0, int completionTokens = 0) {
    Json::Value document{
        {"id", "x"},
        {"choices", Json::Value::array({{{"index", 0}, {"message", message}}})},
        {"usage", {{"prompt_tokens", promptTokens}, {"completion_tokens", completionTokens}}}};
    return HttpReply::Text(200, Json::Dump(document), "application/json");
}

// TurnRequest leaves both setups empty. Filling them in makes the relay ask the model two further
// questions, so one turn then costs three model calls.
std::string WithSetups(const std::string& input) {
    auto request = Json::Parse(TurnRequest(input, "Be kind."));
    request["emotionSetup"] = "Pick an emotion.";
    request["suggestionsSetup"] = "Give replies.";
    return Json::Dump(request);
}

class RelayForwarderTest : public ::testing::Test {
  protected:
    // Declared before the relay because members are initialized in order and the relay's options
    // call Url on it. Destruction runs the other way, so the relay goes first.
    Engine::Testing::LoopbackHttpServer _model;
    StorageTesting::TempDir _dir;
    StandIns::StandInServer _server{
        _dir.Path(), 0,
        Options({.apiKey = kKey, .completionsUrl = _model.Url(kPath), .completionsModel = "tiny"})};
};

TEST_F(RelayForwarderTest, TheConversationGoesToTheModelAndItsReplyComesBack) {
    _model.Enqueue(
        kPath,
        Completion(
            {{"role", "assistant"},
             {"content", "Let's boogie!"},
             {"tool_calls",
              Json::Value::array(
                  {{{"id", "call_7"},
                    {"type", "function"},
                    {"function", {{"name", "command"}, {"arguments", R"({"action_type":"Dancing"})"}}}}})}},
            20, 5));
    _model.Enqueue(kPath, Completion({{"role", "assistant"}, {"content", "Joy"}}, 3, 1));
    // The array sits inside other text and its second element has no content. The relay has to
    // find the array and drop that element, which leaves one suggestion.
    _model.Enqueue(kPath,
                   Completion({{"role", "assistant"},
                               {"content", R"(Here: [{"emoji":"😀","content":"Yes!"},{"emoji":"🙂"}])"}},
                              4, 2));

    const auto result = Post(_server.Port(), "gpt-assistant", WithSetups("Dance with me"));
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200) << result->body;
    // Token counts are summed over the three calls: 20 + 3 + 4 = 27 in, 5 + 1 + 2 = 8 out, 35 in
    // total. The tool call keeps the model's id call_7.
    EXPECT_EQ(result->body,
              R"({"entry":{"role":"assistant","content":"Let's boogie!","emotion":"Joy",)"
              R"("suggestions":[{"emoji":"😀","content":"Yes!"}],"tools":[{"id":"call_7","type":"function",)"
              R"("function":{"name":"command","arguments":"{\"action_type\":\"Dancing\"}",)"
              R"("parsed_arguments":{"action_type":"Dancing"}}}]},"clipUrl":"/relay/voice/)" +
                  kClipId + R"(.mp3","inputTokens":27,"outputTokens":8,"totalTokensUsage":35,"cost":0.0})");

    const auto requests = _model.Requests();
    // Asserted before indexing, since the checks below read all three requests.
    ASSERT_EQ(requests.size(), 3u);
    const auto turn = Json::Parse(requests[0].body);
    EXPECT_EQ(turn.at("model"), "tiny");
    // The request's contextSetup travels as a leading system message, ahead of the child's turn.
    EXPECT_EQ(Json::Dump(turn.at("messages")),
              R"([{"role":"system","content":"Be kind."},{"role":"user","content":"Dance with me"}])");
    EXPECT_EQ(turn.at("tools").at(0).at("function").at("name"), "command");
    // The emotion is picked for the model's own reply, so that reply is the user message here and
    // the child's words are left out.
    EXPECT_EQ(
        Json::Dump(Json::Parse(requests[1].body).at("messages")),
        R"([{"role":"system","content":"Pick an emotion."},{"role":"user","content":"Let's boogie!"}])");
    EXPECT_EQ(Json::Parse(requests[2].body).at("messages").at(0).at("content"), "Give replies.");
}

TEST_F(RelayForwarderTest, AServerWithoutToolsIsAskedAgainWithoutThem) {
    // The first attempt is refused with 400, and the queued second reply is the one that reaches
    // the caller. The refusal itself stays hidden behind a 200.
    _model.Enqueue(kPath, HttpReply::Text(400, R"({"error":"tools not supported"})"));
    _model.Enqueue(kPath, Completion({{"role", "assistant"}, {"content", "Привет!"}}));

    const auto result = Post(_server.Port(), "gpt-assistant", TurnRequest("Привет"));
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200);
    const auto answer = Json::Parse(result->body);
    EXPECT_EQ(answer.at("entry").at("content"), "Привет!");
    // With an empty emotionSetup the model isn't asked for an emotion, and the answer carries this
    // fallback.
    EXPECT_EQ(answer.at("entry").at("emotion"), "Default");
    // No suggestions stage asked: the relay's own, in the answer's language.
    EXPECT_EQ(answer.at("entry").at("suggestions").size(), 3u);
    EXPECT_EQ(answer.at("entry").at("suggestions").at(0).at("content"), "Давай играть");
    // The model's reply reports zero tokens, yet the answer's total has to be positive, so it
    // can't be a plain copy of the reported usage.
    EXPECT_GT(answer.at("totalTokensUsage").get<int>(), 0);
    const auto requests = _model.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // Only the second request is checked for the absence of tools. A count of two also shows that
    // the retry happens once.
    EXPECT_FALSE(Json::Parse(requests[1].body).contains("tools"));
}

TEST_F(RelayForwarderTest, AFailingModelIsABadGatewayWithoutTheConversation) {
    _model.Route(kPath, HttpReply::Text(500, "down"));
    const auto result = Post(_server.Port(), "gpt-assistant", TurnRequest("My secret name is Mia"));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 502);
    // The name is part of the posted turn, so finding it in the error body would mean that the
    // conversation leaked into the message.
    EXPECT_EQ(result->body.find("Mia"), std::string::npos);
}

}  // namespace
