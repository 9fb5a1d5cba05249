// The relay's side of the wire: requests read as the app may write them, answers written as the
// app reads them.
#include <gtest/gtest.h>

#include "stand_ins/relay_documents.h"

namespace {

using namespace StandIns::Relay;

// Checks the relay's JSON in both directions without a server. WriteAnswer is compared as a whole
// string, so member order and number format count as much as the values. ParseRequest yields an
// optional, tested for presence before its members are read one by one. Refused bodies show up as
// an empty optional.
TEST(RelayDocumentsTest, AnswerIsWrittenWithEveryMemberInOrder) {
    Answer answer{"Hi!",
                  "Joy",
                  {{"🎶", "More music!", ""}, {"👗", "Dress up", "Customization"}},
                  {CommandCall("Dancing")},
                  "/relay/voice/a.mp3",
                  3,
                  4};
    // A suggestion with an empty command is written without that member, as the first one shows.
    // The tool's arguments appear twice, once as an escaped JSON string and once as an object, and
    // the total is the sum 3 + 4 = 7.
    EXPECT_EQ(
        WriteAnswer(answer),
        R"({"entry":{"role":"assistant","content":"Hi!","emotion":"Joy","suggestions":[)"
        R"({"emoji":"🎶","content":"More music!"},{"emoji":"👗","content":"Dress up","command":"Customization"}],)"
        R"("tools":[{"id":"call_Dancing","type":"function","function":{"name":"command",)"
        R"("arguments":"{\"action_type\":\"Dancing\"}","parsed_arguments":{"action_type":"Dancing"}}}]},)"
        R"("clipUrl":"/relay/voice/a.mp3","inputTokens":3,"outputTokens":4,"totalTokensUsage":7,"cost":0.0})");
    EXPECT_EQ(WriteAnswer({}),
              R"({"entry":{"role":"assistant","content":"","emotion":"","suggestions":[],)"
              R"("tools":[]},"clipUrl":"","inputTokens":0,"outputTokens":0,"totalTokensUsage":0,)"
              R"("cost":0.0})");
}

TEST(RelayDocumentsTest, RequestMembersAreReadInAnyCaseAndUnknownOnesIgnored) {
    const auto request = ParseRequest(
        R"({"Context":[{"Role":"system","Content":"Greet"},{"role":"user","content":"hi","suggestions":[{}],)"
        R"("tools":[{"id":"x"}]}],"ContextSetup":"setup","extra":1,"agents":["completion",2],)"
        R"("GenerateTTS":true,"ttsParams":{"voice":"nova","speed":0.5},"langKey":"ru","requestKey":"ru;Greet"})");
    // An assertion, not an expectation, because the lines below dereference the optional.
    ASSERT_TRUE(request);
    ASSERT_EQ(request->context.size(), 2u);
    EXPECT_EQ(request->context[0].role, "system");
    EXPECT_EQ(request->context[0].content, "Greet");
    EXPECT_EQ(LastInput(*request), "hi");
    EXPECT_EQ(request->contextSetup, "setup");
    // The number 2 in the list is dropped, and the request is still accepted.
    EXPECT_EQ(request->agents, std::vector<std::string>{"completion"});
    EXPECT_TRUE(request->generateTTS);
    EXPECT_EQ(request->voice, "nova");
    EXPECT_FLOAT_EQ(request->speed, 0.5f);
    EXPECT_EQ(request->langKey, "ru");
}

TEST(RelayDocumentsTest, BodiesThatAreNoRequestAreRefused) {
    // Besides broken JSON and other root types, a context that is an object or holds a non-object
    // element refuses the whole body.
    for (const char* body : {"", "[]", "{", R"({"context":{}})", R"({"context":[1]})", "\"text\""})
        EXPECT_FALSE(ParseRequest(body)) << body;
    // No member is required: an empty object is already a request.
    EXPECT_TRUE(ParseRequest("{}"));
}

}  // namespace
