#pragma once
// MP4 files through FFmpeg: the first video stream as RGBA frames (PixelBuffer order, bottom row
// first) and the first audio stream as interleaved floats at the stream's own rate, at most two
// channels, in the order the file holds them. Blocking: meant for a worker thread, one thread at
// a time per decoder.
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/rendering/pixel_buffer.h"

namespace Media {

struct DecodedVideoFrame {
    double time = 0;  // seconds from the start
    Engine::PixelBuffer pixels;
};

class Mp4FileDecoder {
  public:
    static constexpr int kMaxSide = 4096;

    // Throws System::FormatException naming the file when it cannot be opened, holds no video
    // stream, or its video is larger than kMaxSide a side or has no decoder here.
    explicit Mp4FileDecoder(const std::filesystem::path& file);
    ~Mp4FileDecoder();
    Mp4FileDecoder(const Mp4FileDecoder&) = delete;
    Mp4FileDecoder& operator=(const Mp4FileDecoder&) = delete;

    int Width() const;
    int Height() const;
    double Duration() const;  // seconds; 0 when the file does not say
    bool HasAudio() const;
    int AudioChannels() const;
    int AudioRate() const;

    // Decodes on until at least one video frame is ready, appending the audio met on the way to
    // `audio`. Empty at the end of the file. Throws System::FormatException for a decoding error.
    std::optional<DecodedVideoFrame> NextVideoFrame(std::vector<float>& audio);

    struct Impl;

  private:
    std::unique_ptr<Impl> _impl;
};

}  // namespace Media
