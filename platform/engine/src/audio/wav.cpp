/*
 * Reads WAV data into an audio clip and writes a clip back as 16-bit PCM. Load checks the file's
 * kind and size before reading it whole. Decode then walks the chunks up to the sample data, lets
 * ReadFormat vet the format and converts the samples block by block. Refusals on the reading side
 * go through Fail, which puts the file's name into the exception. Encode fills a 44-byte header
 * and the samples into a buffer of the final size.
 */
#include "engine/audio/wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>

#include "engine/exceptions.h"

namespace Engine::Audio::Wav {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

[[noreturn]] void Fail(const std::string& name, const std::string& what) {
    throw System::FormatException("The WAV file " + name + " cannot be read: " + what);
}

// Assembled byte by byte, so neither the machine's byte order nor the alignment of the pointer
// matters. Each byte is widened first, because a shift by 24 could otherwise reach the sign bit of
// an int.
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    int rate = 0;
    int blockAlign = 0;
    int bits = 0;
};

// What this returns is a promise to the rest of the decoder: tag and bits are a pair that Sample
// can convert, and the block size is never zero, so Decode can divide by it.
Format ReadFormat(std::span<const std::uint8_t> chunk, const std::string& name) {
    if (chunk.size() < 16) Fail(name, "the format chunk is shorter than 16 bytes");
    Format f;
    f.tag = U16(chunk.data());
    f.channels = U16(chunk.data() + 2);
    const std::uint32_t rate = U32(chunk.data() + 4);
    f.blockAlign = U16(chunk.data() + 12);
    f.bits = U16(chunk.data() + 14);
    if (f.tag == kFormatExtensible) {
        if (chunk.size() < 40) Fail(name, "the extensible format chunk is shorter than 40 bytes");
        // The first two bytes of the sub-format GUID carry the plain format tag.
        f.tag = U16(chunk.data() + 24);
    }
    const bool pcm = f.tag == kFormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    const bool flt = f.tag == kFormatFloat && f.bits == 32;
    if (!pcm && !flt)
        Fail(name, "format " + std::to_string(f.tag) + " with " + std::to_string(f.bits) +
                       " bits per sample is not 8/16/24/32-bit PCM or 32-bit float");
    if (f.channels < 1 || f.channels > AudioClip::kMaxChannels)
        Fail(name, std::to_string(f.channels) + " channels (1 to " + std::to_string(AudioClip::kMaxChannels) +
                       " are read)");
    // The rate stays unsigned until it has passed this check, so a huge value cannot turn negative
    // on its way into an int.
    if (rate < 1 || rate > static_cast<std::uint32_t>(AudioClip::kMaxFrequency))
        Fail(name, "a sample rate of " + std::to_string(rate) + " Hz");
    f.rate = static_cast<int>(rate);
    // Samples must be packed without padding, since Decode steps through them by their width
    // alone. Stereo at 16 bits must give 2 * 16 / 8 = 4 bytes.
    if (f.blockAlign != f.channels * f.bits / 8)
        Fail(name, "a block size of " + std::to_string(f.blockAlign) + " bytes for " +
                       std::to_string(f.channels) + " channels of " + std::to_string(f.bits) + " bits");
    return f;
}

float Sample(const std::uint8_t* p, const Format& f) {
    switch (f.bits) {
        case 8:
            // 8-bit WAV samples are unsigned with 128 as silence: 0 becomes -1, and 255 becomes
            // 127 / 128.
            return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
        case 16:
            return static_cast<float>(static_cast<std::int16_t>(U16(p))) / 32768.0f;
        case 24: {
            // The three bytes go into the top of the word so that the shift back down carries the
            // sign along. FF FF FF becomes FFFFFF00, then -1, where filling the low bytes would
            // give 16777215.
            const auto raw = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 |
                                                       static_cast<std::uint32_t>(p[1]) << 16 |
                                                       static_cast<std::uint32_t>(p[2]) << 24);
            return static_cast<float>(raw >> 8) / 8388608.0f;
        }
        default:
            if (f.tag == kFormatFloat) {
                float value;
                const std::uint32_t bits = U32(p);
                std::memcpy(&value, &bits, sizeof value);
                // Float files may hold values beyond full scale, which are clamped, while NaN and
                // infinities become silence.
                return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
            }
            return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(U32(p))) / 2147483648.0);
    }
}

// Little-endian fields into a buffer sized beforehand.
class Writer {
  public:
    explicit Writer(std::vector<std::uint8_t>& out) : _out(out) {}
    // The array type admits a four-letter literal together with its terminator, which is not
    // copied.
    void Tag(const char (&tag)[5]) {
        std::memcpy(_out.data() + _at, tag, 4);
        _at += 4;
    }
    void U16(std::uint16_t value) {
        _out[_at++] = static_cast<std::uint8_t>(value);
        _out[_at++] = static_cast<std::uint8_t>(value >> 8);
    }
    void U32(std::uint32_t value) {
        U16(static_cast<std::uint16_t>(value));
        U16(static_cast<std::uint16_t>(value >> 16));
    }

  private:
    std::vector<std::uint8_t>& _out;
    std::size_t _at = 0;
};

}  // namespace

std::shared_ptr<AudioClip> Decode(std::span<const std::uint8_t> bytes, const std::string& name) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        Fail(name, "it does not start with a RIFF WAVE header");
    // The RIFF size is often wrong in files written as streams; the chunks are checked instead.
    std::size_t at = 12;
    std::optional<Format> format;
    std::span<const std::uint8_t> data;
    bool haveData = false;
    // Stops at the first data chunk, so later chunks are not examined. Fewer than 8 bytes left
    // over cannot hold a chunk header and are ignored.
    while (at + 8 <= bytes.size() && !haveData) {
        const std::uint8_t* header = bytes.data() + at;
        const std::uint32_t size = U32(header + 4);
        at += 8;
        // Compared with what remains, because adding the declared size to the position could
        // overflow where size_t has 32 bits.
        if (size > bytes.size() - at)
            Fail(name, "the chunk \"" + std::string(reinterpret_cast<const char*>(header), 4) +
                           "\" declares " + std::to_string(size) + " bytes where " +
                           std::to_string(bytes.size() - at) + " remain");
        auto chunk = bytes.subspan(at, size);
        if (std::memcmp(header, "fmt ", 4) == 0) {
            format = ReadFormat(chunk, name);
        } else if (std::memcmp(header, "data", 4) == 0) {
            if (!format) Fail(name, "the data chunk comes before the format chunk");
            data = chunk;
            haveData = true;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 6. If the final padding
        // byte is absent, the position passes the end and the loop condition stops the walk.
        at += size + (size & 1);
    }
    if (!format) Fail(name, "there is no format chunk");
    if (!haveData) Fail(name, "there is no data chunk");
    // A partial frame at the end is dropped: 10 bytes in frames of 4 give 2 frames.
    const std::size_t frames = data.size() / static_cast<std::size_t>(format->blockAlign);
    if (frames == 0) Fail(name, "the data chunk holds no whole sample frame");
    if (frames * format->channels > std::size_t{1} << 31) Fail(name, "it holds too many samples");

    auto clip = AudioClip::Create(name, static_cast<int>(frames), format->channels, format->rate, false);
    // In blocks, so that a long file is not held twice as floats.
    constexpr std::size_t kBlockFrames = 16384;
    const auto channels = static_cast<std::size_t>(format->channels);
    const std::size_t width = static_cast<std::size_t>(format->bits) / 8;
    std::vector<float> block(std::min(frames, kBlockFrames) * channels);
    // 40000 frames are converted in blocks that start at 0, 16384 and 32768, the last holding
    // 7232. SetData takes its offset in frames, while count is in samples.
    for (std::size_t first = 0; first < frames; first += kBlockFrames) {
        const std::size_t count = std::min(kBlockFrames, frames - first) * channels;
        const std::uint8_t* from = data.data() + first * channels * width;
        for (std::size_t i = 0; i < count; ++i) block[i] = Sample(from + i * width, *format);
        clip->SetData(std::span<const float>(block.data(), count), static_cast<int>(first));
    }
    return clip;
}

std::shared_ptr<AudioClip> Load(const std::filesystem::path& file) {
    std::error_code error;
    // The overloads with an error code are used so that file system errors also end in Fail with
    // the file's name.
    const auto status = std::filesystem::status(file, error);
    if (error || !std::filesystem::is_regular_file(status))
        Fail(file.string(), error ? error.message() : "it is not a regular file");
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) Fail(file.string(), error.message());
    if (size > kMaxFileBytes)
        Fail(file.string(), "it is larger than " + std::to_string(kMaxFileBytes) + " bytes");
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // This also catches a file that did not open or has shrunk since it was measured. An empty
    // file passes and is refused by Decode.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        Fail(file.string(), "it could not be read whole");
    // Decode gets the full path for its messages; the clip is then renamed to the file name
    // without its extension.
    auto clip = Decode(bytes, file.string());
    clip->SetName(file.stem().string());
    return clip;
}

std::vector<std::uint8_t> Encode(const AudioClip& clip) {
    if (clip.IsStreamed()) throw System::ArgumentException("A streamed clip cannot be written as WAV");
    std::vector<float> samples(static_cast<std::size_t>(clip.Samples()) * clip.Channels());
    clip.GetData(samples, 0);
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out(44 + std::size_t{dataBytes});
    Writer w(out);
    w.Tag("RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 is 36, plus the
    // samples.
    w.U32(36 + dataBytes);
    w.Tag("WAVE");
    w.Tag("fmt ");
    w.U32(16);
    w.U16(kFormatPcm);
    w.U16(static_cast<std::uint16_t>(clip.Channels()));
    w.U32(static_cast<std::uint32_t>(clip.Frequency()));
    // Bytes per second: 44100 Hz in stereo gives 176400. The next field is the size of one frame,
    // here 4.
    w.U32(static_cast<std::uint32_t>(clip.Frequency() * clip.Channels() * 2));
    w.U16(static_cast<std::uint16_t>(clip.Channels() * 2));
    w.U16(16);
    w.Tag("data");
    w.U32(dataBytes);
    // Scaling by 32767 keeps +1 within 16 bits, where 32768 would not fit. Decode divides by
    // 32768, so a full-scale sample comes back slightly below 1.
    for (float sample : samples)
        w.U16(static_cast<std::uint16_t>(
            static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f))));
    return out;
}

}  // namespace Engine::Audio::Wav
