#pragma once
// Plays a clip on the pet's voice source and reports the voice's loudness once per frame until the
// clip ends: twice the mean absolute value of the source's last few output samples, clamped to
// 0..1. A play that finds the source busy waits for it to fall silent first. Main thread only.
#include <array>
#include <functional>
#include <memory>

#include "assistant/voice/i_text_to_speech_player_wrapper.h"
#include "async/cancellation.h"
#include "async/task.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/objects/ref.h"

namespace UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer {

class TextToSpeechSampler final : public std::enable_shared_from_this<TextToSpeechSampler> {
  public:
    static constexpr int Samples = 4;

    explicit TextToSpeechSampler(Engine::Ref<Engine::AudioSource> audioSource,
                                 float spectrumMultiplication = 2);

    const Engine::Ref<Engine::AudioSource>& AudioSource() const { return _audioSource; }

    // Completes when the clip has ended or was stopped by `token`; an absent clip or a cancelled
    // token plays nothing. `onStop` runs after a clip that was played.
    Async::Task<> PlayAudioClip(std::shared_ptr<Engine::AudioClip> clip, Async::CancellationToken token,
                                PlayCallback onPlay, std::function<void()> onStop = nullptr);
    float GetVolume();
    void Stop();

  private:
    // A source whose object is gone reads as silent.
    bool SourcePlaying() const { return _audioSource && _audioSource->IsPlaying(); }

    Engine::Ref<Engine::AudioSource> _audioSource;
    std::array<float, Samples> sampler{};
    float spectrumMultiplication;
};

}  // namespace UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer
