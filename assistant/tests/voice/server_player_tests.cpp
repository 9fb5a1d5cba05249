/*
 * Tests the player that streams reply voices from a relay, from the address it builds to the
 * moment it stops. A reply's clip path becomes a URL, the download is decoded into a growing
 * sample buffer, and the audio clip reads from that buffer while it plays. The first tests check
 * address, reader and buffer alone; the fixture tests run the whole path against a local relay.
 * Network transfer takes real time while playing takes virtual time, so tests that measure a
 * play's length first wait for the download to end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "assistant/voice/audio_clip_generation_data.h"
#include "assistant/voice/server_text_to_speech_player.h"
#include "engine/net/web_request.h"
#include "voice_test_support.h"

namespace VoiceTest {
namespace {

using Voice::Generic::AudioClipGenerationData;
using Voice::Generic::ServerTextToSpeechPlayer;

class ServerPlayerTest : public RelayVoiceTest {
  protected:
    ServerPlayerTest() { player->SetAudioSource(source); }

    // Counts by the exact path the relay saw, so callers pass it with the "/relay" prefix that
    // clip paths lack.
    std::size_t Fetches(const std::string& path) const {
        const auto requests = relay.Requests();
        return static_cast<std::size_t>(std::count_if(
            requests.begin(), requests.end(), [&](const auto& request) { return request.path == path; }));
    }
    // Prepared with its whole body in, so that how long it plays does not depend on the network.
    void PrepareWhole(const std::shared_ptr<Response>& reply) {
        ASSERT_TRUE(Settle(player->TryToPrepare(reply, {})));
        Engine::Testing::RunUntilSettled(loop, [] { return Engine::Net::ActiveRequestCount() == 0; });
    }
    // Plays and returns the virtual time it took.
    double PlayFor(const std::shared_ptr<Response>& reply, Reports& reports) {
        // Virtual time, so the result depends on the frames run and not on the machine's speed.
        const double start = Now();
        Settle(player->Play(reply, {}, reports.Callback()));
        return Now() - start;
    }

    std::shared_ptr<ServerTextToSpeechPlayer> player =
        std::make_shared<ServerTextToSpeechPlayer>(Base(), Settings());
};

TEST(ServerClipAddressTest, ClipPathsJoinTheRelayWithOneSlashAndTheKeyStaysWithTheRelay) {
    struct Case {
        const char* base;
        const char* clipPath;
        std::optional<std::string> url;
        bool key;
    };
    // A slash at the end of the base makes no difference, and a full URL on the relay's own origin
    // is used as it is. The listed extra origin is allowed but gets no key.
    // "//elsewhere.example/5.mp3" begins with a slash yet names another host, so it must be
    // refused rather than joined as a path.
    const Case cases[] = {
        {"http://127.0.0.1:8080/relay/", "/voice/1.mp3", "http://127.0.0.1:8080/relay/voice/1.mp3", true},
        {"http://127.0.0.1:8080/relay", "/voice/1.mp3", "http://127.0.0.1:8080/relay/voice/1.mp3", true},
        {"http://127.0.0.1:8080/relay/", "http://127.0.0.1:8080/other/2.mp3",
         "http://127.0.0.1:8080/other/2.mp3", true},
        {"http://127.0.0.1:8080/relay/", "https://cdn.example/3.mp3", "https://cdn.example/3.mp3", false},
        {"http://127.0.0.1:8080/relay/", "https://elsewhere.example/4.mp3", std::nullopt, false},
        {"http://127.0.0.1:8080/relay/", "//elsewhere.example/5.mp3", std::nullopt, false},
        {"http://127.0.0.1:8080/relay/", "", std::nullopt, false},
        {"http://relay.elsewhere.example/", "/voice/1.mp3", std::nullopt, false},  // not an allowed host
    };
    Services::TextSpeech::RelaySettings settings;
    settings.apiKey = kKey;
    settings.clipOrigins = {"https://cdn.example"};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " + " + c.clipPath);
        const ServerTextToSpeechPlayer player(c.base, settings);
        const auto address = player.GetAudioClipPath(*Reply("hi", c.clipPath));
        // Both sides must agree on whether there is an address before either is dereferenced.
        ASSERT_EQ(address.has_value(), c.url.has_value());
        if (!address) continue;
        EXPECT_EQ(address->url, *c.url);
        EXPECT_EQ(address->attachKey, c.key);
    }
}

// The reader gives the clip what has been decoded and nothing else: a block the download has not
// caught up with is partly silent, and the speech goes on where it stopped.
TEST(ServerSampleReaderTest, CopiesOnlyWhatIsWrittenAndPadsWithSilenceWithoutSkipping) {
    AudioClipGenerationData data;
    data.TMPBuffer.resize(40);
    // Sample i holds i + 1, so each value read back tells its position, and a real sample is never
    // mistaken for silence.
    std::iota(data.TMPBuffer.begin(), data.TMPBuffer.end(), 1.0f);
    const auto read = [&](std::size_t size) {
        std::vector<float> block(size, 0.0f);
        data.ReadSamples(block);
        return block;
    };
    // With 6 samples written, the reads give 1 to 4, then 5 and 6 followed by silence. The read
    // position stops at 6, so once 9 are written the next block starts with 7.
    data.WritePosition = 6;
    EXPECT_EQ(read(4), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(read(4), (std::vector<float>{5, 6, 0, 0})) << "only what was written";
    EXPECT_EQ(read(4), (std::vector<float>{0, 0, 0, 0}));
    // -1 means no end time is set yet: running dry while decoding continues is only a pause.
    EXPECT_EQ(data.EndTime, -1) << "decoding goes on";
    data.WritePosition = 9;
    EXPECT_EQ(read(4), (std::vector<float>{7, 8, 9, 0})) << "nothing skipped";
    data.WritePosition = 40;
    data.ReadPosition = 38;
    EXPECT_EQ(read(8), (std::vector<float>{39, 40, 0, 0, 0, 0, 0, 0})) << "never past the buffer";
    // End marks decoding as finished at sample 40. The next read finds nothing left and sets the
    // end time to the last source time plus one second: 2.5 + 1 = 3.5.
    data.End = 40;
    data.LastAudioSourceTime = 2.5f;
    read(8);
    EXPECT_FLOAT_EQ(data.EndTime, 3.5f) << "a second after the speech ran out";
}

// The buffer holds what was decoded, never more, and is full at its duration: a short reply keeps
// a few seconds of samples, not a minute of silence.
TEST(ServerSampleBufferTest, HoldsOnlyWhatWasDecodedUpToItsDuration) {
    AudioClipGenerationData data;
    data.Channels = 2;
    // 2 channels at 5 samples a second over the 60-second duration make 2 * 5 * 60 = 600.
    data.SamplesRate = 5;  // room for 600 samples
    ASSERT_EQ(data.Capacity(), 600u);
    float next = 1;
    struct Step {
        std::size_t asked, decoded, room;
    };
    // The position goes from 0 to 100 and then 356, which leaves room for 600 - 356 = 244.
    // Decoding nothing changes nothing; a reported 300 fills only those 244, and after that there
    // is no room at all.
    const Step steps[] = {{256, 100, 256}, {256, 256, 256}, {256, 0, 244}, {256, 300, 244}, {256, 5, 0}};
    for (const auto& step : steps) {
        SCOPED_TRACE(data.WritePosition);
        const auto room = data.NextRoom(step.asked);
        EXPECT_EQ(room.size(), step.room);
        const std::size_t decoded = std::min(step.decoded, room.size());
        // The numbering runs on across the steps, so the final loop would show any gap or
        // overwritten sample.
        for (std::size_t i = 0; i < decoded; ++i) room[i] = next++;
        // Passes the unclamped count on purpose: in the fourth step 300 is reported for a room of
        // 244, and Written itself must stop at the capacity.
        data.Written(step.decoded);
        EXPECT_EQ(data.TMPBuffer.size(), static_cast<std::size_t>(data.WritePosition))
            << "only what was decoded";
    }
    EXPECT_EQ(data.WritePosition, 600);
    for (std::size_t i = 0; i < data.TMPBuffer.size(); ++i)
        ASSERT_EQ(data.TMPBuffer[i], static_cast<float>(i + 1));
}

TEST_F(ServerPlayerTest, APreparedReplySpeaksAndStopsASecondAfterItsSpeechRanOut) {
    Serve("/relay/voice/1.mp3", 1.0);
    const auto reply = Reply("Hello!", "/voice/1.mp3");
    PrepareWhole(reply);
    Reports reports;
    const double took = PlayFor(reply, reports);
    // One second of speech plus the one-second tail that follows the last sample.
    EXPECT_NEAR(took, 2.0, 0.2);
    EXPECT_GT(reports.Max(), 0.3f) << "a sine at half amplitude";
    // Checked fatally, because the next line indexes the first request.
    ASSERT_EQ(relay.RequestCount(), 1u);
    EXPECT_EQ(relay.Requests()[0].Header("x-api-key"), kKey);
}

TEST_F(ServerPlayerTest, AStereoVoiceMakesAClipAsLongAsItsBuffer) {
    Serve("/relay/voice/2.mp3", 0.5, 2);
    const auto reply = Reply("Hello!", "/voice/2.mp3");
    ASSERT_TRUE(Settle(player->TryToPrepare(reply, {})));
    // The loudness callback may be null.
    const auto played = player->Play(reply, {}, nullptr);
    loop.RunFrames(2);
    ASSERT_TRUE(source->Clip());
    EXPECT_EQ(source->Clip()->Channels(), 2);
    // Length is in seconds for both channels together; counting the interleaved samples as one
    // channel would give twice the duration.
    EXPECT_FLOAT_EQ(source->Clip()->Length(), static_cast<float>(ServerTextToSpeechPlayer::Duration));
    Settle(played);
}

TEST_F(ServerPlayerTest, AVoiceStreamingSlowlyStartsBeforeItsDownloadHasEnded) {
    ServeSlowly("/relay/voice/3.mp3", 1.0, 1024, std::chrono::milliseconds(15));
    const auto reply = Reply("Hello!", "/voice/3.mp3");
    Reports reports;
    // Nothing was prepared, so Play has to start the download itself.
    const auto played = player->Play(reply, {}, reports.Callback());
    // Also stops waiting if the play ends early, so a failure shows in the next check.
    Engine::Testing::RunUntilSettled(loop, [&] { return source->IsPlaying() || played.IsCompleted(); });
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(Engine::Net::ActiveRequestCount(), 1u) << "still downloading";
    Settle(played);
    EXPECT_GT(reports.Max(), 0.3f);
    EXPECT_EQ(Engine::Net::ActiveRequestCount(), 0u);
}

// A download cut off midway, or a voice that is no MP3, ends the voice where its speech ran
// out instead of letting the pet talk silence to the end of the 60 s clip.
TEST_F(ServerPlayerTest, ADroppedOrUndecodableStreamEndsThePlay) {
    const std::string mp3 = Bytes(MediaTesting::EncodeSine(4.0));
    std::string broken = mp3.substr(0, mp3.size() / 2);
    // The first 2000 bytes stay intact so that preparing can succeed; what follows is overwritten
    // with a pattern that is not the encoded sound.
    for (std::size_t at = 2000; at < broken.size(); ++at) broken[at] = static_cast<char>(at * 7);
    relay.Route("/relay/voice/dropped.mp3",
                Engine::Testing::HttpReply{
                    .body = mp3, .bodyMode = Engine::Testing::HttpReply::BodyMode::DisconnectMidBody});
    relay.Route("/relay/voice/broken.mp3", Engine::Testing::HttpReply{.body = broken});
    for (const char* path : {"/voice/dropped.mp3", "/voice/broken.mp3"}) {
        SCOPED_TRACE(path);
        const auto reply = Reply("Hello!", path);
        ASSERT_TRUE(Settle(player->TryToPrepare(reply, {})));
        Reports reports;
        // At most 4 seconds of speech and the tail, so about 5; a play that ran on through the
        // silent clip would take 60.
        EXPECT_LT(PlayFor(reply, reports), 10.0);
        EXPECT_FALSE(source->IsPlaying());
    }
}

TEST_F(ServerPlayerTest, AReplayPlaysFromTheBeginningWithoutANewDownload) {
    Serve("/relay/voice/1.mp3", 1.0);
    const auto reply = Reply("Hello!", "/voice/1.mp3");
    PrepareWhole(reply);
    Reports first, second;
    const double once = PlayFor(reply, first);
    const double again = PlayFor(reply, second);
    EXPECT_EQ(relay.RequestCount(), 1u);
    // Equal length shows the replay began at the first sample; going on from the end would leave
    // only the tail.
    EXPECT_NEAR(again, once, 0.1);
    EXPECT_GT(second.Max(), 0.3f);
}

TEST_F(ServerPlayerTest, RepliesWithoutAClipPathFailAndTheNextOneLearnsItAtOnce) {
    EXPECT_FALSE(Settle(player->TryToPrepare(Reply("one"), {})));
    // Asked without running the loop in between: after one reply without a path, the next gets its
    // refusal immediately.
    const auto second = player->TryToPrepare(Reply("two"), {});
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_FALSE(second.GetResult());
    EXPECT_EQ(relay.RequestCount(), 0u);
}

// Preparing ahead must not change which reply the regular preparation holds: the reply played
// next would be fetched again, and one sharing the ahead reply's clip would get no voice at all.
TEST_F(ServerPlayerTest, TemporaryPreparationsKeepApartFromTheRegularOne) {
    Serve("/relay/voice/1.mp3", 0.5);
    Serve("/relay/voice/2.mp3", 0.5);
    const auto regular = Reply("Regular", "/voice/1.mp3");
    const auto ahead = Reply("Ahead", "/voice/2.mp3");
    ASSERT_TRUE(Settle(player->TryToPrepare(regular, {})));
    ASSERT_TRUE(Settle(player->TryToPrepareTemporaryClip(ahead, {})));
    Reports reports;
    PlayFor(regular, reports);
    // A second fetch would mean that preparing ahead had pushed out the regular reply.
    EXPECT_EQ(Fetches("/relay/voice/1.mp3"), 1u) << "the regular reply is still the one held";

    // Shares its clip path with the reply prepared ahead but has another text. The regular
    // preparation must load it for itself instead of failing because the path is already known.
    const auto sameClipAsAhead = Reply("Again", "/voice/2.mp3");
    EXPECT_TRUE(Settle(player->TryToPrepare(sameClipAsAhead, {})));
}

TEST_F(ServerPlayerTest, AReplyPreparedAheadPlaysItsTemporaryClipAndClearingClosesItsStream) {
    // Slow enough that the download is still running when the preparation reports success, which
    // the request count below relies on.
    ServeSlowly("/relay/voice/slow.mp3", 1.0, 512, std::chrono::milliseconds(200));
    Serve("/relay/voice/1.mp3", 0.5);
    const auto ahead = Reply("Ahead", "/voice/1.mp3");
    ASSERT_TRUE(Settle(player->TryToPrepareTemporaryClip(ahead, {})));
    EXPECT_TRUE(player->IsTemporaryFilePreparing(ahead));
    ASSERT_TRUE(Settle(player->TryToPrepare(ahead, {})));
    Reports reports;
    PlayFor(ahead, reports);
    // One fetch for the temporary clip and one for the regular preparation; playing adds none.
    EXPECT_EQ(Fetches("/relay/voice/1.mp3"), 2u);
    EXPECT_GT(reports.Max(), 0.3f);

    const auto slow = Reply("Slow", "/voice/slow.mp3");
    ASSERT_TRUE(Settle(player->TryToPrepareTemporaryClip(slow, {})));
    EXPECT_EQ(Engine::Net::ActiveRequestCount(), 1u);
    player->ClearTemporaryClips();
    // The closed stream gives up its request while the loop runs, so one frame is needed before
    // counting.
    loop.RunFrame();
    EXPECT_EQ(Engine::Net::ActiveRequestCount(), 0u) << "the stream behind the cleared clip is closed";
    // Clearing forgets the finished clip as well, not only the one still loading.
    EXPECT_FALSE(player->IsTemporaryFilePreparing(ahead));
}

}  // namespace
}  // namespace VoiceTest
