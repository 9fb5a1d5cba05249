#pragma once
// The one front through which every reply of the pet is voiced. Replies are shared: a player tells
// them apart by identity, may keep one while its voice streams, and the device voice writes the
// address of its file into the reply's ClipPath.
#include <functional>
#include <memory>

#include "assistant/relay/relay_documents.h"
#include "async/cancellation.h"
#include "async/task.h"

namespace Engine {
class AudioClip;
class AudioSource;
}  // namespace Engine

namespace Services::TextSpeech {
class TextToSpeech;
}  // namespace Services::TextSpeech

namespace UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer {

// Takes the loudness of the voice, 0..1, once per frame while it plays.
using PlayCallback = std::function<void(float)>;
using ResponsePtr = std::shared_ptr<Services::TextSpeech::Response>;

class ITextToSpeechPlayerWrapper {
  public:
    using PlayCallback = SpeechToTextPlayer::PlayCallback;

    virtual ~ITextToSpeechPlayerWrapper() = default;

    // Creates the players; called once by the chat service's start-up.
    virtual void Initialize(Services::TextSpeech::TextToSpeech& textToSpeech) = 0;
    virtual void SetAudioSource(std::shared_ptr<Engine::AudioSource> audioSource) = 0;
    virtual Async::Task<> Prepare(ResponsePtr response, Async::CancellationToken token) = 0;
    virtual Async::Task<> PrepareTemporaryFile(ResponsePtr response, Async::CancellationToken token) = 0;
    virtual Async::Task<> Play(ResponsePtr response, Async::CancellationToken token, PlayCallback onPlay) = 0;
    virtual Async::Task<> Play(std::shared_ptr<Engine::AudioClip> clip, Async::CancellationToken token,
                               PlayCallback onPlay) = 0;
    virtual void ClearTemporaryClips() = 0;
};

}  // namespace UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer
