#include "assistant/voice/audio_clip_generation_data.h"

#include <algorithm>

namespace UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer::Generic {

void AudioClipGenerationData::Dispose() {
    Body.reset();
    MpegFile.reset();
}

std::size_t AudioClipGenerationData::Capacity() const noexcept {
    return static_cast<std::size_t>(std::max(SamplesRate, 0)) *
           static_cast<std::size_t>(std::max(Channels, 0)) * Duration;
}

// The reserve is touched only as the voice decodes: the reader never looks past what was written,
// and a minute of samples zeroed up front costs the frame an answer arrives in about a millisecond
// and keeps megabytes per reply.
std::span<float> AudioClipGenerationData::NextRoom(std::size_t most) {
    const std::size_t capacity = Capacity();
    if (TMPBuffer.capacity() < capacity) TMPBuffer.reserve(capacity);
    const auto written = static_cast<std::size_t>(WritePosition);
    const std::size_t room = capacity > written ? std::min(most, capacity - written) : 0;
    TMPBuffer.resize(written + room);
    return std::span(TMPBuffer).subspan(written, room);
}

void AudioClipGenerationData::Written(std::size_t count) {
    const auto written = static_cast<std::size_t>(WritePosition);
    const std::size_t kept = std::min(count, TMPBuffer.size() - std::min(written, TMPBuffer.size()));
    WritePosition = static_cast<int>(written + kept);
    TMPBuffer.resize(static_cast<std::size_t>(WritePosition));
}

void AudioClipGenerationData::ReadSamples(std::span<float> block) {
    const int written = std::min(WritePosition, static_cast<int>(TMPBuffer.size()));
    if (ReadPosition < written) {
        // Only what is there: a block the download has not caught up with stays partly silent,
        // and the speech goes on from here in the next block.
        const auto count = std::min(block.size(), static_cast<std::size_t>(written - ReadPosition));
        std::copy_n(TMPBuffer.begin() + ReadPosition, count, block.begin());
        ReadPosition += static_cast<int>(count);
        return;
    }
    if (End >= 0 && EndTime <= 0) EndTime = LastAudioSourceTime + 1;
}

}  // namespace UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer::Generic
