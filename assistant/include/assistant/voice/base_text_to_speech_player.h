#pragma once
// What the server and the device voice players share: preparing a reply's voice (now or ahead of
// time, as a temporary clip kept for that reply), playing it through the loudness sampler on the
// pet's voice source, and forgetting the temporary clips.
#include <memory>
#include <string>

#include "assistant/voice/i_text_to_speech_player_wrapper.h"
#include "assistant/voice/text_to_speech_sampler.h"
#include "async/cancellation.h"
#include "async/task.h"
#include "engine/audio/audio_source.h"
#include "engine/objects/ref.h"

namespace UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer {

class ITextToSpeechPlayer {
  public:
    virtual ~ITextToSpeechPlayer() = default;

    // True when the reply's voice is ready to play.
    virtual Async::Task<bool> TryToPrepare(ResponsePtr response, Async::CancellationToken token) = 0;
    // Plays the reply's voice, preparing it first when this player does not hold it.
    virtual Async::Task<> Play(ResponsePtr response, Async::CancellationToken token, PlayCallback onPlay) = 0;
    virtual Async::Task<bool> TryToPrepareTemporaryClip(ResponsePtr response,
                                                        Async::CancellationToken token) = 0;
    virtual void Stop() = 0;
    virtual void ClearTemporaryClips() = 0;
};

class BaseTextToSpeechPlayer : public ITextToSpeechPlayer,
                               public std::enable_shared_from_this<BaseTextToSpeechPlayer> {
  public:
    // Whether the player holds a temporary clip for the reply.
    virtual bool IsTemporaryFilePreparing(const ResponsePtr& response) const = 0;
    void Stop() override {}

    // A new sampler on `source`, which no longer plays on its own when enabled.
    void SetAudioSource(std::shared_ptr<Engine::AudioSource> source);

  protected:
    std::string lastText;
    std::shared_ptr<TextToSpeechSampler> _textToSpeechSampler;
    Engine::Ref<Engine::AudioSource> audioSource;
};

}  // namespace UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer
