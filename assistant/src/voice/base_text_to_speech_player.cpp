/*
 * Builds a new sampler around the given audio source, keeps the source for derived players and
 * turns off its play on awake.
 */
#include "assistant/voice/base_text_to_speech_player.h"

namespace UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer {

void BaseTextToSpeechPlayer::SetAudioSource(std::shared_ptr<Engine::AudioSource> source) {
    _textToSpeechSampler = std::make_shared<TextToSpeechSampler>(source);
    audioSource = source;
    if (source) source->SetPlayOnAwake(false);
}

}  // namespace UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer
