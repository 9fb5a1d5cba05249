/*
 * Checks the MP3 decoder on sines encoded in memory: that the way bytes are split does not change
 * the samples, that damaged input ends in failure, and that a pause in the input is not taken for
 * the end. Decode runs a whole stream through the decoder and records samples, state and format
 * for the tests to compare. The last test puts the real and the scripted decoder through the same
 * sequence of calls, so that tests using the scripted one rest on the same behaviour.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "media/mp3_stream_decoder.h"
#include "media/testing/mp3_encoder.h"
#include "media/testing/scripted_stream_decoder.h"

using Media::Mp3StreamDecoder;
using State = Media::DecoderState;

namespace {

struct Decoded {
    std::vector<float> samples;
    State state;
    std::string error;
    int channels = 0;
    int rate = 0;
};

// Feeds `bytes` in pieces of `piece` (all at once for 0), reading in blocks of 4096 between them
// as a frame loop would; then ends the input and reads until the decoder stops.
Decoded Decode(const std::vector<std::uint8_t>& bytes, std::size_t piece) {
    Mp3StreamDecoder decoder;
    Decoded result;
    std::vector<float> block(4096);
    auto drain = [&] {
        while (std::size_t got = decoder.Read(block))
            result.samples.insert(result.samples.end(), block.begin(),
                                  block.begin() + static_cast<std::ptrdiff_t>(got));
    };
    // For empty input the step is 0, but the loop below then never runs, and the decoder sees
    // nothing but the end of input.
    const std::size_t step = piece == 0 ? bytes.size() : piece;
    for (std::size_t at = 0; at < bytes.size(); at += step) {
        decoder.Feed(std::span(bytes).subspan(at, std::min(step, bytes.size() - at)));
        drain();
    }
    decoder.EndOfInput();
    drain();
    EXPECT_EQ(decoder.Read(block), 0u) << "samples after the end";
    result.state = decoder.State();
    result.error = decoder.Error();
    result.channels = decoder.Channels();
    result.rate = decoder.SampleRate();
    return result;
}

double Rms(const std::vector<float>& samples) {
    // Summed in double to keep precision over many samples. An empty vector gives NaN, which fails
    // a nearness check.
    double sum = 0;
    for (float s : samples) sum += double{s} * s;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

TEST(Mp3StreamDecoder, AnyPieceSizeDecodesTheSameSamples) {
    for (int channels : {1, 2}) {
        SCOPED_TRACE(std::to_string(channels) + " channels");
        const auto mp3 = MediaTesting::EncodeSine(1.0, 22050, channels);
        const Decoded whole = Decode(mp3, 0);
        ASSERT_EQ(whole.state, State::Ended) << whole.error;
        EXPECT_EQ(whole.channels, channels);
        EXPECT_EQ(whole.rate, 22050);
        // The encoder adds its delay and pads the last frame.
        EXPECT_GE(whole.samples.size(), 22050u * channels);
        // Per channel, 22050 samples may grow to at most 25506.
        EXPECT_LE(whole.samples.size(), (22050u + 3 * 1152) * channels);
        // A sine of amplitude 0.5 has an RMS of about 0.354. Silence from delay and padding lowers
        // it: at the longest length allowed above, to about 0.329, still within the tolerance.
        EXPECT_NEAR(Rms(whole.samples), 0.5 / std::sqrt(2.0), 0.03);
        // Single bytes split each frame header across calls. The samples must match exactly, not
        // just nearly.
        for (std::size_t piece : {1, 100}) {
            const Decoded pieces = Decode(mp3, piece);
            EXPECT_EQ(pieces.state, State::Ended) << piece << ": " << pieces.error;
            EXPECT_EQ(pieces.samples, whole.samples) << "in pieces of " << piece;
        }
    }
}

TEST(Mp3StreamDecoder, CutOffAndGarbageStreamsEndFailed) {
    const auto mp3 = MediaTesting::EncodeSine(0.5);
    // The cut has to fall inside a frame, since the expected error says so.
    auto cut = std::vector<std::uint8_t>(mp3.begin(),
                                         mp3.begin() + static_cast<std::ptrdiff_t>(mp3.size() * 2 / 3 + 17));
    std::vector<std::uint8_t> garbage;
    // The counter makes each repetition of the text different.
    for (int i = 0; garbage.size() < 20000; ++i)
        for (char c : std::string("not an mp3 at all ") + std::to_string(i))
            garbage.push_back(static_cast<std::uint8_t>(c));
    std::vector<std::uint8_t> noise(20000);
    std::uint32_t x = 12345;
    // A fixed seed gives the same bytes on each run. The top byte is used because the low bits of
    // such a generator repeat after short periods.
    for (auto& b : noise) b = static_cast<std::uint8_t>((x = x * 1664525u + 1013904223u) >> 24);

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* error;
    };
    const Case cases[] = {{"cut off", cut, "ends inside a frame"},
                          {"text", garbage, ""},
                          {"noise", noise, ""},
                          {"empty", {}, "holds no MP3 frame"}};
    for (const auto& c : cases) {
        // Piece 0 feeds everything in one call.
        for (std::size_t piece : {0, 100}) {
            const Decoded decoded = Decode(c.bytes, piece);
            EXPECT_EQ(decoded.state, State::Failed) << c.what << " in pieces of " << piece;
            EXPECT_THAT(decoded.error, testing::HasSubstr(c.error)) << c.what;
        }
    }
}

TEST(Mp3StreamDecoder, WithoutTheEndItWaitsForMoreBytes) {
    const auto mp3 = MediaTesting::EncodeSine(0.5);
    Mp3StreamDecoder decoder;
    std::vector<float> block(4096);
    decoder.Feed(std::span(mp3).first(mp3.size() / 2));
    std::size_t before = 0;
    while (std::size_t got = decoder.Read(block)) before += got;
    EXPECT_GT(before, 0u);
    // A read of 0 without EndOfInput means that more bytes are needed, not that the stream is
    // over.
    EXPECT_EQ(decoder.State(), State::Running);
    decoder.Feed(std::span(mp3).subspan(mp3.size() / 2));
    decoder.EndOfInput();
    std::size_t after = 0;
    while (std::size_t got = decoder.Read(block)) after += got;
    EXPECT_GT(after, 0u);
    EXPECT_EQ(decoder.State(), State::Ended) << decoder.Error();
    // The stream has ended, so these bytes must not pile up in the queue.
    decoder.Feed(mp3);
    EXPECT_EQ(decoder.QueuedBytes(), 0u) << "bytes after the end are not taken";
}

}  // namespace

namespace {

// What callers of any stream decoder rely on: reads stop at the end, and a failed decoder
// gives nothing more.
void ExpectTheContract(Media::IAudioStreamDecoder& decoder, const std::vector<std::uint8_t>& bytes) {
    // An odd size, so that in stereo a full block would split a sample frame; the decoder has to
    // stop at 1000.
    std::vector<float> block(1001);
    decoder.Feed(bytes);
    std::size_t total = 0;
    while (std::size_t got = decoder.Read(block)) {
        EXPECT_EQ(got % static_cast<std::size_t>(decoder.Channels()), 0u);
        total += got;
    }
    EXPECT_GT(total, 0u);
    EXPECT_EQ(decoder.State(), State::Running) << "ended before the input did";
    decoder.EndOfInput();
    // Ended may be reached only during a read after EndOfInput, even one that returns nothing, so
    // the state is checked after this loop.
    while (decoder.Read(block) > 0) {
    }
    EXPECT_EQ(decoder.State(), State::Ended) << decoder.Error();
    EXPECT_EQ(decoder.Read(block), 0u);
}

TEST(AudioStreamDecoders, TheRealAndTheScriptedOneKeepTheSameContract) {
    const auto mp3 = MediaTesting::EncodeSine(0.3, 22050, 2);
    Mp3StreamDecoder real;
    ExpectTheContract(real, mp3);

    MediaTesting::ScriptedStreamDecoder scripted(2, 22050);
    // 2000 stereo frames, handed out in four reads of 1000 floats.
    const std::vector<float> samples(4000, 0.25f);
    scripted.Release(samples);
    ExpectTheContract(scripted, mp3);
    // The scripted decoder ignores what the bytes hold but still counts them.
    EXPECT_EQ(scripted.BytesFed(), mp3.size());
}

}  // namespace
