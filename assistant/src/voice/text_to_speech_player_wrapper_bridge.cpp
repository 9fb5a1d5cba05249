#include "assistant/speech/text_to_speech.h"
#include "assistant/voice/text_to_speech_player_wrapper.h"

namespace UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer {

void TextToSpeechPlayerWrapper::Initialize(Services::TextSpeech::TextToSpeech& textToSpeech) {
    // The bridge is a component of a persistent object: reach it through a handle, so a call after
    // its object has gone fails as a missing object rather than touching freed memory.
    Engine::Ref<Services::TextSpeech::TextToSpeech> bridge(textToSpeech);
    Initialize(Generic::LocalTextToSpeechPlayer::Synthesize(
        [bridge](std::string text) { return bridge->SynthesizeSpeechAsync(std::move(text)); }));
}

}  // namespace UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer
