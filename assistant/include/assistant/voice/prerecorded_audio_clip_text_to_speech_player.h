/*
 * Holds one loudness sampler between plays; each clip arrives ready with its Play call, so nothing
 * here prepares or stores clips.
 */
#pragma once
// Plays a ready clip (a recorded answer) through the loudness sampler.
#include <memory>

#include "assistant/voice/i_text_to_speech_player_wrapper.h"
#include "assistant/voice/text_to_speech_sampler.h"
#include "async/cancellation.h"
#include "async/task.h"

namespace UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer::Generic {

class PrerecordedAudioClipTextToSpeechPlayer {
  public:
    void SetAudioSource(std::shared_ptr<Engine::AudioSource> source);
    Async::Task<> Play(std::shared_ptr<Engine::AudioClip> audioClip, Async::CancellationToken token,
                       PlayCallback onPlay);

  private:
    // Null until it is set. The sampler derives from enable_shared_from_this, so it has to live in
    // a shared_ptr.
    std::shared_ptr<TextToSpeechSampler> textToSpeechSampler;
};

}  // namespace UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer::Generic
