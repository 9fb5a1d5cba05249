#pragma once
// One voice stream of the server voice: the clip's body as it downloads, its MP3 decoder, and the
// samples decoded so far, which the streamed clip reads and replays.
//
// Positions count samples (interleaved); the buffer has room for 60 s of them, reserved at once and
// taken as they decode, and holds only what was decoded. End is -1 while decoding goes on and the
// count of decoded samples once it stopped, for whatever reason: the end of the body, a failed or
// dropped download, a decoder error, or a full buffer.
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "engine/net/web_request.h"
#include "media/i_audio_stream_decoder.h"

namespace UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer::Generic {

struct AudioClipGenerationData {
    static constexpr int Duration = 60;

    AudioClipGenerationData() = default;
    AudioClipGenerationData(const AudioClipGenerationData&) = delete;
    AudioClipGenerationData& operator=(const AudioClipGenerationData&) = delete;
    ~AudioClipGenerationData() { Dispose(); }

    std::unique_ptr<Media::IAudioStreamDecoder> MpegFile;
    // Feeds MpegFile; destroyed first, so that no chunk reaches a decoder that is gone.
    std::unique_ptr<Engine::Net::WebRequest> Body;
    // The download has ended without its whole body.
    bool BodyFailed = false;

    std::vector<float> TMPBuffer;
    int ReadPosition = 0;
    int WritePosition = 0;
    int End = -1;
    float EndTime = -1;
    float LastAudioSourceTime = 0;
    int Channels = 0;
    int SamplesRate = 0;

    // Closes the download and the decoder; the decoded samples stay.
    void Dispose();

    // Samples a full buffer holds: Duration seconds of the stream.
    std::size_t Capacity() const noexcept;
    // Room for at most `most` more samples after those written (none once the buffer is full), to
    // decode into; Written(count) keeps the first `count` of them and gives the rest back.
    std::span<float> NextRoom(std::size_t most);
    void Written(std::size_t count);

    // The clip's sample reader: copies what has been decoded and not yet read, leaving the rest of
    // the block silent; once decoding has stopped and everything was read, the voice is due to
    // stop a second of playback later.
    void ReadSamples(std::span<float> block);
};

}  // namespace UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer::Generic
