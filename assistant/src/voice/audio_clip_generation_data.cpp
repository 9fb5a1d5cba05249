#include "assistant/voice/audio_clip_generation_data.h"

#include <algorithm>

namespace UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer::Generic {

void AudioClipGenerationData::Dispose() {
    Body.reset();
    MpegFile.reset();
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
