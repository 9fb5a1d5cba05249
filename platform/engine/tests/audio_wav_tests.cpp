/*
 * Checks WAV decoding and encoding from hand-made bytes. Header builds a plain 44-byte header, the
 * tests append sample bytes or damage the result, and Samples reads the decoded clip back as
 * interleaved floats. Good input must give known floats, and bad input must give a FormatException
 * whose text names the source and the cause.
 */
#include <gmock/gmock.h>

#include <cstring>
#include <fstream>

#include "engine/audio/wav.h"
#include "engine/exceptions.h"
#include "engine/testing/temp_dir.h"

using namespace Engine;

namespace {

std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> out;
    for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

// Writes the value lowest byte first, as RIFF files store numbers: 1000 (0x3E8) becomes E8 03 00
// 00. The four bytes must already exist in `out`, as nothing is appended.
void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A header for `channels` channels of `bits`-bit samples of format `tag` and `dataBytes` bytes
// of data, which follow.
std::vector<std::uint8_t> Header(int tag, int channels, int rate, int bits, std::uint32_t dataBytes) {
    std::vector<std::uint8_t> out(44, 0);
    std::memcpy(out.data(), "RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file, so it is the 36 remaining header
    // bytes plus the data.
    Put32(out, 4, 36 + dataBytes);
    std::memcpy(out.data() + 8, "WAVEfmt ", 8);
    Put32(out, 16, 16);
    // Tag, channels, block size and bits are 16-bit fields. Only the low byte is written and the
    // zero fill supplies the high one, so these values must stay below 256.
    out[20] = static_cast<std::uint8_t>(tag);
    out[22] = static_cast<std::uint8_t>(channels);
    Put32(out, 24, static_cast<std::uint32_t>(rate));
    // Bytes per second: 22050 Hz with 2 channels of 16 bits gives 22050 * 2 * 16 / 8 = 88200.
    Put32(out, 28, static_cast<std::uint32_t>(rate * channels * bits / 8));
    out[32] = static_cast<std::uint8_t>(channels * bits / 8);
    out[34] = static_cast<std::uint8_t>(bits);
    std::memcpy(out.data() + 36, "data", 4);
    Put32(out, 40, dataBytes);
    return out;
}

std::vector<float> Samples(const AudioClip& clip) {
    // Samples() counts per channel, so the buffer needs that count times the channels: one stereo
    // sample gives two floats.
    std::vector<float> out(static_cast<std::size_t>(clip.Samples()) * clip.Channels());
    clip.GetData(out, 0);
    return out;
}

struct FormatCase {
    const char* what;
    int tag;
    int bits;
    std::vector<std::uint8_t> data;  // two samples: full negative and half positive
};

TEST(Wav, EachSampleFormatDecodesToTheSameFloats) {
    // Signed samples are scaled by half their range: 0x8000 is -32768 / 32768 = -1 and 0x4000 is
    // 0.5. 8-bit samples are unsigned around 128, so 0xC0 gives (192 - 128) / 128 = 0.5. Tag 3
    // holds IEEE floats.
    const FormatCase cases[] = {
        {"8-bit", 1, 8, Bytes({0x00, 0xC0})},
        {"16-bit", 1, 16, Bytes({0x00, 0x80, 0x00, 0x40})},
        {"24-bit", 1, 24, Bytes({0x00, 0x00, 0x80, 0x00, 0x00, 0x40})},
        {"32-bit", 1, 32, Bytes({0, 0, 0, 0x80, 0, 0, 0, 0x40})},
        {"float", 3, 32, Bytes({0, 0, 0x80, 0xBF, 0, 0, 0, 0x3F})},
    };
    for (const auto& c : cases) {
        auto bytes = Header(c.tag, 2, 22050, c.bits, static_cast<std::uint32_t>(c.data.size()));
        bytes.insert(bytes.end(), c.data.begin(), c.data.end());
        // Exactly as many bytes as there are: a read past the end shows.
        const std::vector<std::uint8_t> exact(bytes);
        auto clip = Audio::Wav::Decode(exact, c.what);
        EXPECT_EQ(clip->Channels(), 2) << c.what;
        EXPECT_EQ(clip->Frequency(), 22050) << c.what;
        EXPECT_EQ(clip->Samples(), 1) << c.what;
        EXPECT_THAT(Samples(*clip), testing::ElementsAre(-1.0f, 0.5f)) << c.what;
    }
}

TEST(Wav, EncodedClipsLoadBackFromAFileNamedForIt) {
    auto clip = AudioClip::Create("tone", 3, 1, 16000, false);
    const std::vector<float> samples{0.0f, 0.5f, -0.25f};
    clip->SetData(samples, 0);
    StorageTesting::TempDir dir;
    {
        auto bytes = Audio::Wav::Encode(*clip);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before Load opens it.
        std::ofstream(dir / "hello.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    auto loaded = Audio::Wav::Load(dir / "hello.wav");
    EXPECT_EQ(loaded->Name(), "hello");
    EXPECT_EQ(loaded->Frequency(), 16000);
    auto back = Samples(*loaded);
    ASSERT_EQ(back.size(), 3u);
    // The round trip may lose up to one step of a 16-bit scale.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(back[i], samples[i], 1.0f / 32767);

    // Longer than one block of the reader, in stereo.
    auto ramp = AudioClip::Create("ramp", 40000, 2, 44100, false);
    std::vector<float> rampSamples(80000);
    // Neighbouring values differ by 1/2000, far more than the tolerance, so output shifted by one
    // float at a block boundary fails.
    for (std::size_t i = 0; i < rampSamples.size(); ++i)
        rampSamples[i] = static_cast<float>(i % 2000) / 2000.0f - 0.5f;
    ramp->SetData(rampSamples, 0);
    auto rampBack = Samples(*Audio::Wav::Decode(Audio::Wav::Encode(*ramp), "ramp"));
    ASSERT_EQ(rampBack.size(), rampSamples.size());
    for (std::size_t i = 0; i < rampBack.size(); ++i)
        ASSERT_NEAR(rampBack[i], rampSamples[i], 1.0f / 32767) << i;

    // A file that cannot be opened and a folder are reported with the same exception type as bad
    // content.
    EXPECT_THROW(Audio::Wav::Load(dir / "missing.wav"), System::FormatException);
    EXPECT_THROW(Audio::Wav::Load(dir.Path()), System::FormatException);
}

// One way to damage a valid file, and the part of the message that must explain it.
struct BadCase {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> spoil;
    const char* message;
};

TEST(Wav, BadHeadersAndSizesAreRefusedNamingTheFile) {
    const BadCase cases[] = {
        {"not RIFF", [](auto& b) { b[0] = 'X'; }, "does not start with a RIFF WAVE header"},
        {"too short", [](auto& b) { b.resize(10); }, "does not start with a RIFF WAVE header"},
        {"data past the end", [](auto& b) { Put32(b, 40, 1000); }, "declares 1000 bytes where 4 remain"},
        {"huge chunk", [](auto& b) { Put32(b, 16, 0xFFFFFFF0u); }, "declares 4294967280 bytes"},
        {"short fmt", [](auto& b) { Put32(b, 16, 8); }, "format chunk is shorter than 16 bytes"},
        {"no channels", [](auto& b) { b[22] = 0; }, "0 channels"},
        {"nine channels", [](auto& b) { b[22] = 9; }, "9 channels"},
        {"rate 0", [](auto& b) { Put32(b, 24, 0); }, "a sample rate of 0 Hz"},
        {"12 bits", [](auto& b) { b[34] = 12; }, "format 1 with 12 bits"},
        {"ADPCM", [](auto& b) { b[20] = 2; }, "format 2 with 16 bits"},
        {"block size", [](auto& b) { b[32] = 3; }, "a block size of 3 bytes"},
        {"no data", [](auto& b) { std::memcpy(b.data() + 36, "LIST", 4); }, "there is no data chunk"},
        {"half a frame",
         [](auto& b) {
             // A frame here is 2 channels of 2 bytes, so 2 data bytes are half of one. The file is
             // cut to 44 + 2 bytes to agree with the declared size; otherwise the case would not
             // isolate the frame check.
             Put32(b, 40, 2);
             b.resize(46);
         },
         "holds no whole sample frame"},
    };
    for (const auto& c : cases) {
        // Starts from a valid file of one stereo 16-bit frame, so the single change made by
        // `spoil` is what gets refused.
        auto bytes = Header(1, 2, 8000, 16, 4);
        bytes.insert(bytes.end(), {1, 2, 3, 4});
        c.spoil(bytes);
        try {
            Audio::Wav::Decode(bytes, "voice.wav");
            // Reached only when Decode returns normally. An exception of another type is not
            // caught here and fails the test too.
            ADD_FAILURE() << c.what << " was taken";
        } catch (const System::FormatException& e) {
            EXPECT_THAT(e.what(), testing::HasSubstr("The WAV file voice.wav cannot be read: ")) << c.what;
            EXPECT_THAT(e.what(), testing::HasSubstr(c.message)) << c.what;
        }
    }
}

TEST(Wav, OtherChunksAndAnOddPaddingByteAreSkipped) {
    auto bytes = Header(1, 1, 8000, 16, 2);
    // A 3-byte chunk (padded to 4) between the format and the data.
    std::vector<std::uint8_t> extra{'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    bytes.insert(bytes.begin() + 36, extra.begin(), extra.end());
    bytes.insert(bytes.end(), {0x00, 0x40});
    EXPECT_THAT(Samples(*Audio::Wav::Decode(bytes, "list")), testing::ElementsAre(0.5f));
}

}  // namespace
