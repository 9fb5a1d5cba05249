/*
 * Plays speech clips through one audio source and reports how loud the output is while they sound.
 * The playback coroutine waits until the source has finished an earlier clip, starts its own, then
 * measures the output samples frame by frame and hands the level to the caller until the clip ends
 * or the token is cancelled. Stopping the source from outside ends that loop too, since it runs
 * only while the source plays.
 */
#include "assistant/voice/text_to_speech_sampler.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "async/waits.h"
#include "engine/log.h"

namespace UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer {

TextToSpeechSampler::TextToSpeechSampler(Engine::Ref<Engine::AudioSource> audioSource,
                                         float spectrumMultiplication)
    : _audioSource(std::move(audioSource)), spectrumMultiplication(spectrumMultiplication) {}

Async::Task<> TextToSpeechSampler::PlayAudioClip(std::shared_ptr<Engine::AudioClip> clip,
                                                 Async::CancellationToken token, PlayCallback onPlay,
                                                 std::function<void()> onStop) {
    // Held in the coroutine so the sampler outlives its suspension points; this needs a shared_ptr
    // owner.
    auto self = shared_from_this();
    if (token.IsCancellationRequested() || !clip) {
        Engine::Debug::Log(std::string("[Assistant] return clip == ") + (clip ? clip->Name() : "null") +
                           " cancelled " + (token.IsCancellationRequested() ? "True" : "False"));
        co_return;
    }
    // A clip started earlier plays to its end first.
    std::function<bool()> busy = [self] { return self->SourcePlaying(); };
    co_await Async::WaitWhile(busy, Async::PlayerLoopTiming::Update, token);

    Engine::Debug::Log("[Assistant] clip = " + clip->Name());
    _audioSource->SetClip(clip);
    _audioSource->Play();
    co_await Async::NextFrame();
    while (SourcePlaying()) {
        co_await Async::NextFrame();
        const float volume = GetVolume();
        // A clip that ended during the frame just awaited gives a last level of 0.
        if (onPlay) onPlay(volume);
        if (token.IsCancellationRequested()) {
            _audioSource->Stop();
            break;
        }
    }
    if (_audioSource) _audioSource->Stop();
    if (onStop) onStop();
}

float TextToSpeechSampler::GetVolume() {
    if (!SourcePlaying()) {
        Engine::Debug::Log("[Assistant.Volume] is playing false");
        return 0;
    }
    _audioSource->GetOutputData(std::span<float>(sampler), 0);
    float sum = 0;
    for (float sample : sampler) sum += std::fabs(sample);
    // Multiplier 4 with a mean of 0.1 gives 0.4; a mean of 0.5 gives 2 and is cut to 1.
    return std::clamp(spectrumMultiplication * sum / static_cast<float>(Samples), 0.0f, 1.0f);
}

void TextToSpeechSampler::Stop() {
    if (_audioSource) _audioSource->Stop();
}

}  // namespace UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer
