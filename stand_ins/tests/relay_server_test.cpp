// The chat relay of the stand-in server on loopback: its documents, its key, its bounds and its
// voice clips.
#include <gtest/gtest.h>

#include <vector>

#include "json/value.h"
#include "media/mp3_stream_decoder.h"
#include "relay_support.h"

namespace {

using namespace RelayTesting;

// Drives the relay over HTTP on a loopback port and checks what a caller sees: status, headers,
// whole bodies and audio. Each test gets its own data folder and server, started with port 0 so
// that the system picks a free one. The options fix the clip id, which makes an answer predictable
// down to its clipUrl. A clip can be fetched only after a turn has produced it, so the voice
// checks post first and then get.
class RelayServerTest : public ::testing::Test {
  protected:
    StorageTesting::TempDir _dir;
    StandIns::StandInServer _server{_dir.Path(), 0, Options()};
    // Read from the running server, so this member has to stay below it.
    int _port = _server.Port();
};

TEST_F(RelayServerTest, EachEndpointAnswersItsDocument) {
    struct Case {
        const char* endpoint;
        std::string body;
        std::string answer;
    };
    // The id is the constant one from Options, so the expected text can be put together before any
    // call is made.
    const std::string clip = R"("clipUrl":"/relay/voice/)" + kClipId + R"(.mp3",)";
    // The second case has only a system message in its context and is greeted in Russian. Its
    // suggestions carry commands while its tools stay empty: offering an activity isn't the same
    // as starting it.
    const Case cases[] = {
        {"gpt-assistant", TurnRequest("Let's dance!"),
         R"({"entry":{"role":"assistant","content":"Yay, let's dance! Watch my best moves!","emotion":"Joy",)"
         R"("suggestions":[{"emoji":"🎶","content":"More music!"},{"emoji":"👏","content":"You dance well!"},)"
         R"({"emoji":"👗","content":"Dress up now","command":"Customization"}],"tools":[{"id":"call_Dancing",)"
         R"("type":"function","function":{"name":"command","arguments":"{\"action_type\":\"Dancing\"}",)"
         R"("parsed_arguments":{"action_type":"Dancing"}}}]},)" +
             clip + R"("inputTokens":7,"outputTokens":10,"totalTokensUsage":17,"cost":0.0})"},
        {"cached-gpt-assistant",
         R"({"context":[{"role":"system","content":"Поприветствуй игрока и предложи активности","emotion":"",)"
         R"("suggestions":[],"tools":[]}],"contextSetup":"Будь добрым.","suggestionsSetup":"","emotionSetup":"",)"
         R"("ttsParams":{"voice":"nova","speed":0.7},"toolsSetup":"","model":"gpt-4o","appName":"mooble-prettle",)"
         R"("agents":["completion","suggestions","TTS"],"requestKey":"ru;%d0%9f","langKey":"ru",)"
         R"("generateTTS":true,"streamTTS":true})",
         R"({"entry":{"role":"assistant","content":"Привет, друг! Я так рад тебя видеть. Поиграем, потанцуем или )"
         R"(нарядимся?","emotion":"Joy","suggestions":[{"emoji":"💃","content":"Давай потанцуем","command":"Dancing"},)"
         R"({"emoji":"👗","content":"Давай нарядимся","command":"Customization"},{"emoji":"⭐",)"
         R"("content":"Покажи задания","command":"Tasks"}],"tools":[]},)" +
             clip + R"("inputTokens":26,"outputTokens":32,"totalTokensUsage":58,"cost":0.0})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endpoint);
        const auto result = Post(_port, c.endpoint, c.body);
        // A transport failure leaves the result empty, so this has to pass before the result is
        // dereferenced.
        ASSERT_TRUE(result) << httplib::to_string(result.error());
        EXPECT_EQ(result->status, 200);
        EXPECT_EQ(result->get_header_value("Content-Type"), "application/json");
        EXPECT_EQ(result->body, c.answer);
    }
}

TEST_F(RelayServerTest, OnlyTheSettingsKeyIsAccepted) {
    struct Case {
        std::string key;
        int status;
    };
    // The wrong keys cover an empty one, one of equal length, one with a character too many and
    // one a character short. The last two agree with the real key over their whole common length,
    // so a prefix match would let them in. The right key comes first because its turn creates the
    // clip fetched below.
    const Case cases[] = {
        {kKey, 200}, {"", 401}, {std::string(64, 'x'), 401}, {kKey + "k", 401}, {kKey.substr(1), 401}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const auto turn = Post(_port, "gpt-assistant", TurnRequest("Hello"), c.key);
        ASSERT_TRUE(turn);
        EXPECT_EQ(turn->status, c.status);
        // With a wrong key the clip answers 401 although it exists by then, so voice is guarded by
        // the same key as the turns.
        const auto clip = Get(_port, "/relay/voice/" + kClipId + ".mp3", c.key);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->status, c.status == 200 ? 200 : 401);
    }
}

// An empty key in the settings must not match an empty header: the first call sends exactly that
// and is still refused.
TEST(RelayKeyTest, WithoutAKeyInTheSettingsEveryCallIsRefused) {
    StorageTesting::TempDir dir;
    StandIns::StandInServer server(dir.Path(), 0, Options({}));
    for (const char* key : {"", "anything"}) {
        const auto turn = Post(server.Port(), "gpt-assistant", TurnRequest("Hello"), key);
        ASSERT_TRUE(turn);
        EXPECT_EQ(turn->status, 401);
    }
}

TEST_F(RelayServerTest, BodiesAreBoundedAndMustBeRequests) {
    // The text alone fills the limit, and the JSON around it pushes the body over.
    std::string large = TurnRequest(std::string(StandIns::MaxRelayBodyBytes, 'a'));
    const auto tooLarge = Post(_port, "gpt-assistant", large);
    ASSERT_TRUE(tooLarge);
    EXPECT_EQ(tooLarge->status, 413);
    // These are small enough, so they are refused for their content: a root that is no object,
    // text that is no JSON, and a context that is no array.
    for (const char* body : {"[]", "not json", R"({"context":"hi"})"}) {
        const auto refused = Post(_port, "cached-gpt-assistant", body);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 400) << body;
    }
}

// Decodes a whole MP3; the number of samples, 0 when it is no MP3.
std::size_t DecodedSamples(const std::string& bytes) {
    Media::Mp3StreamDecoder decoder;
    decoder.Feed(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    // The whole file is already fed; this tells the decoder that nothing follows, so it can reach
    // Ended.
    decoder.EndOfInput();
    std::vector<float> block(4096);
    std::size_t samples = 0;
    while (decoder.State() == Media::DecoderState::Running) {
        const auto got = decoder.Read(block);
        samples += got;
        // No samples while still running means no progress, and without this the loop would spin
        // forever. The expectation below then reports the state it stopped in.
        if (got == 0 && decoder.State() == Media::DecoderState::Running) break;
    }
    // Bytes that can't be decoded also fail the calling test here, with the decoder's own message,
    // before the count is returned.
    EXPECT_EQ(decoder.State(), Media::DecoderState::Ended) << decoder.Error();
    return samples;
}

TEST_F(RelayServerTest, TheClipOfAnAnswerIsItsSpokenVoice) {
    const auto turn = Post(_port, "gpt-assistant", TurnRequest("Hello"));
    ASSERT_TRUE(turn);
    const std::string clipUrl = Json::Parse(turn->body).at("clipUrl").get<std::string>();
    // The clip path as a path of the relay's address, and appended to its base.
    for (const std::string& path : {clipUrl, std::string(StandIns::RelayBasePath) + clipUrl}) {
        SCOPED_TRACE(path);
        const auto clip = Get(_port, path);
        ASSERT_TRUE(clip);
        ASSERT_EQ(clip->status, 200);
        EXPECT_EQ(clip->get_header_value("Content-Type"), "audio/mpeg");
        // "Hi there, friend! ..." takes seconds to say.
        EXPECT_GT(DecodedSamples(clip->body), 22050u);
    }
    // The id has the same form as a real one, 32 hexadecimal digits, but belongs to no answer.
    // With the right key that is a 404.
    const auto unknown = Get(_port, "/relay/voice/ffffffffffffffffffffffffffffffff.mp3");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
}

}  // namespace
