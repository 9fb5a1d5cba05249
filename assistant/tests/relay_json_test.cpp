// The relay documents on the wire: requests byte for byte, answers in any letter case, the command
// of an answer, the cache key, and the costs no answer can have.
#include <gtest/gtest.h>

#include <string>

#include "assistant/relay/relay_json.h"

namespace Services::TextSpeech {
namespace {

// Pins the relay's JSON in both directions. Requests are compared as whole strings, so member
// order, spacing and number format all count, while answers are decoded loosely in their member
// names but strictly in their types and ranges. Turn and EarlierAnswer build the conversation
// entries that go into the requests. The last tests take a command out of an entry's tools and
// build the key of a cached request.
ApiContextEntry Turn(std::string role, std::string content) {
    ApiContextEntry entry;
    entry.role = std::move(role);
    entry.content = std::move(content);
    return entry;
}

// An earlier answer with three suggestions and one tool call.
ApiContextEntry EarlierAnswer() {
    ApiContextEntry entry = Turn("assistant", "Let's dance!");
    entry.emotion = "Happy";
    // The suggestions and the tool call are filled in so that the request can show what it leaves
    // out of them.
    entry.suggestions = {
        {"🎉", "Yes!", std::nullopt}, {"🙂", "Later", std::nullopt}, {"💃", "Dance", "Dancing"}};
    entry.tools = {{"call_1", FunctionCall{"command", "{}", Json::Value{{"action_type", "Dancing"}}}}};
    return entry;
}

TEST(RelayRequestTest, TheConversationRequestIsWrittenCompactInItsMemberOrder) {
    ApiRequestBody body;
    body.context = {Turn("user", "Hi"), EarlierAnswer(), Turn("user", "Sing")};
    body.contextSetup = "Be kind";
    body.model = "pet-1";
    body.agents = {"completion", "suggestions", "TTS"};
    body.generateTTS = true;
    body.suggestionsSetup = "Three";
    body.emotionSetup = "One word";
    body.ttsParams = {"nova", 0.7f};
    // Each earlier suggestion is written as an empty object and the tool call keeps only its id.
    // Members left unset are still written, such as the empty toolsSetup and the false streamTTS.
    // The speed 0.7f must appear as 0.7, not as the longer digits it gets when widened to a
    // double.
    EXPECT_EQ(
        EncodeRequest(body),
        R"({"context":[{"role":"user","content":"Hi","emotion":"","suggestions":[],"tools":[]},)"
        R"({"role":"assistant","content":"Let's dance!","emotion":"Happy","suggestions":[{},{},{}],)"
        R"("tools":[{"id":"call_1"}]},{"role":"user","content":"Sing","emotion":"","suggestions":[],"tools":[]}],)"
        R"("contextSetup":"Be kind","toolsSetup":"","model":"pet-1","agents":["completion","suggestions","TTS"],)"
        R"("generateTTS":true,"suggestionsSetup":"Three","emotionSetup":"One word","streamTTS":false,)"
        R"("ttsParams":{"voice":"nova","speed":0.7}})");
}

TEST(RelayRequestTest, TheCachedRequestIsWrittenInItsOwnMemberOrder) {
    CachedApiRequestBody body;
    body.context = {Turn("system", "Greet")};
    body.ttsParams = {"nova", 1.0f};
    body.agents = {"completion"};
    body.requestKey = MakeRequestKey("en", "Greet");
    body.langKey = "en";
    // This body differs from the conversation request in more than its order: appName is present
    // and streamTTS is true without the test setting them. The speed keeps its decimal point, 1.0
    // and not 1.
    EXPECT_EQ(
        EncodeRequest(body),
        R"({"context":[{"role":"system","content":"Greet","emotion":"","suggestions":[],"tools":[]}],)"
        R"("contextSetup":"","suggestionsSetup":"","emotionSetup":"","ttsParams":{"voice":"nova","speed":1.0},)"
        R"("toolsSetup":"","model":"","appName":"mooble-prettle","agents":["completion"],"requestKey":"en;Greet",)"
        R"("langKey":"en","generateTTS":false,"streamTTS":true})");
}

TEST(RelayResponseTest, MemberNamesAreReadInAnyLetterCaseAndUnknownOnesIgnored) {
    // Both texts carry the same answer, the first with lower-case initials and the second with
    // capitals, so one set of checks serves both. The unknown `extra` is an array in one and an
    // object in the other: its type must not matter either. `action_type` is spelled the same in
    // both, since it lies inside the tool's arguments.
    for (
        const char* text : {
            R"({"entry":{"role":"x","content":"Hello","emotion":"Happy","suggestions":[{"emoji":"🙂","content":"Hi","command":"Tasks"}],)"
            R"("tools":[{"id":"t1","type":"function","function":{"name":"command","arguments":"{}","parsed_arguments":{"action_type":"Tasks"}}}]},)"
            R"("clipUrl":"/clips/1.mp3","inputTokens":3,"outputTokens":4,"totalTokensUsage":7,"cost":0.25,"extra":[1]})",
            R"({"Entry":{"Role":"x","Content":"Hello","Emotion":"Happy","Suggestions":[{"Emoji":"🙂","Content":"Hi","Command":"Tasks"}],)"
            R"("Tools":[{"Id":"t1","Function":{"Name":"command","Arguments":"{}","Parsed_Arguments":{"action_type":"Tasks"}}}]},)"
            R"("ClipUrl":"/clips/1.mp3","InputTokens":3,"OutputTokens":4,"TotalTokensUsage":7,"Cost":0.25,"Extra":{}})",
        }) {
        SCOPED_TRACE(text);
        ApiResponseBody body = DecodeResponse(text);
        EXPECT_EQ(body.entry.content, "Hello");
        EXPECT_EQ(body.entry.emotion, "Happy");
        EXPECT_EQ(body.entry.suggestions, (std::vector<Suggestion>{{"🙂", "Hi", "Tasks"}}));
        // Stops the test before tools[0] is read from an empty list.
        ASSERT_EQ(body.entry.tools.size(), 1u);
        EXPECT_EQ(body.entry.tools[0].id, "t1");
        // The raw `arguments` text is an empty object, so the command can come only from the
        // parsed arguments.
        EXPECT_EQ(body.entry.GetAssistantCommandFunctionCall(), AssistantCommand::Tasks);
        EXPECT_EQ(body.clipUrl, "/clips/1.mp3");
        EXPECT_EQ(body.inputTokens, 3);
        EXPECT_EQ(body.outputTokens, 4);
        EXPECT_EQ(body.totalTokensUsage, 7);
        EXPECT_EQ(body.cost, 0.25f);
    }
}

TEST(RelayResponseTest, MissingMembersStayAbsentAndMalformedAnswersFail) {
    // An empty object is a valid answer: the content stays absent, which differs from an empty
    // text, and the count falls back to 0.
    ApiResponseBody empty = DecodeResponse("{}");
    EXPECT_FALSE(empty.entry.content.has_value());
    EXPECT_EQ(empty.totalTokensUsage, 0);
    // The text must be an object with members of the right type: "7" is not converted to a number,
    // and 1e300 is refused because a float ends near 3.4e38.
    for (const char* text : {"", "[]", "not json", R"({"entry":[]})", R"({"entry":{"content":3}})",
                             R"({"totalTokensUsage":"7"})", R"({"cost":1e300})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(DecodeResponse(text), InvalidRelayReplyException);
    }
}

TEST(RelayResponseTest, ACostNoAnswerCanHaveIsRejected) {
    // A negative count would raise the child's balance when it is spent.
    for (const char* text : {R"({"totalTokensUsage":-5})", R"({"totalTokensUsage":100001})",
                             R"({"totalTokensUsage":4294967296})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(DecodeResponse(text), InvalidRelayReplyException);
    }
    // The limit itself is accepted, so 100001 above is the first count refused.
    EXPECT_EQ(DecodeResponse(R"({"totalTokensUsage":100000})").totalTokensUsage, MaxTokensPerAnswer);
}

TEST(RelayCommandTest, OnlyTheCommandToolNamesACommand) {
    // The raw argument text stays empty, so these cases depend on the parsed arguments alone.
    auto tool = [](std::string name, std::optional<Json::Value> arguments) {
        return ToolCall{"id", FunctionCall{std::move(name), "", std::move(arguments)}};
    };
    // Other tools are passed over until one named "command" is found, even when they carry an
    // action. Action names are case-sensitive, unlike the member names of an answer, so "tasks"
    // gives None. Each missing piece also gives None instead of an error.
    struct Case {
        const char* name;
        std::vector<ToolCall> tools;
        AssistantCommand expected;
    } cases[] = {
        {"no tools", {}, AssistantCommand::None},
        {"lookup then command",
         {tool("lookup", Json::Value::object()), tool("command", Json::Value{{"action_type", "Tasks"}})},
         AssistantCommand::Tasks},
        {"lower-case action",
         {tool("command", Json::Value{{"action_type", "tasks"}})},
         AssistantCommand::None},
        {"lookup only", {tool("lookup", Json::Value{{"action_type", "Tasks"}})}, AssistantCommand::None},
        {"no parsed arguments", {tool("command", std::nullopt)}, AssistantCommand::None},
        {"no action", {tool("command", Json::Value::object())}, AssistantCommand::None},
        {"no function", {ToolCall{"id", std::nullopt}}, AssistantCommand::None},
        {"dancing", {tool("command", Json::Value{{"action_type", "Dancing"}})}, AssistantCommand::Dancing},
    };
    for (const auto& c : cases) {
        ApiContextEntry entry;
        entry.tools = c.tools;
        EXPECT_EQ(entry.GetAssistantCommandFunctionCall(), c.expected) << c.name;
    }
}

TEST(RelayRequestKeyTest, TheInputIsFormEscaped) {
    // The key is the language, a semicolon and the escaped input. A space becomes a plus, and
    // other escapes are the UTF-8 bytes in lower-case hex, so "П" turns into %d0%9f. A semicolon
    // in the input becomes %3b and cannot be taken for the separator. The exact set of characters
    // left alone matters, because any change gives the same input a different key.
    struct Case {
        const char* lang;
        const char* input;
        const char* key;
    } cases[] = {
        {"en", "Hi, pet!", "en;Hi%2c+pet%21"},
        {"ru", "Привет", "ru;%d0%9f%d1%80%d0%b8%d0%b2%d0%b5%d1%82"},
        {"en", "@&;:<>=?\"'/\\!#%+$,{}|^[]`",
         "en;%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%60"},
        {"en", "a\tb~*()-_.", "en;a%09b~*()-_."},
    };
    for (const auto& c : cases) EXPECT_EQ(MakeRequestKey(c.lang, c.input), c.key) << c.input;
}

}  // namespace
}  // namespace Services::TextSpeech
