/*
 * Plays ready-made clips through a sampler of its own, with nothing to prepare or synthesise; the
 * audio source must be set first.
 */
#include "assistant/voice/prerecorded_audio_clip_text_to_speech_player.h"

#include "engine/exceptions.h"

namespace UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer::Generic {

void PrerecordedAudioClipTextToSpeechPlayer::SetAudioSource(std::shared_ptr<Engine::AudioSource> source) {
    textToSpeechSampler = std::make_shared<TextToSpeechSampler>(source);
    if (source) source->SetPlayOnAwake(false);
}

// Hands back the sampler's task instead of awaiting it, so a missing audio source throws at the
// call itself and not when the task is awaited.
Async::Task<> PrerecordedAudioClipTextToSpeechPlayer::Play(std::shared_ptr<Engine::AudioClip> audioClip,
                                                           Async::CancellationToken token,
                                                           PlayCallback onPlay) {
    if (!textToSpeechSampler)
        throw System::InvalidOperationException("The prerecorded voice has no audio source yet");
    return textToSpeechSampler->PlayAudioClip(std::move(audioClip), token, std::move(onPlay));
}

}  // namespace UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer::Generic
