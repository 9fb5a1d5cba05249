#pragma once
// The device's voice for a reply: the synthesis bridge speaks the reply's text into a WAV file,
// which is loaded as a clip and played through the loudness sampler. It keeps the clip of the
// reply prepared last and one clip per text prepared ahead of time; replies are told apart by
// their text. Its preparations run one at a time. Main thread only.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "assistant/speech/text_to_speech.h"
#include "assistant/voice/base_text_to_speech_player.h"
#include "async/completion_source.h"
#include "engine/audio/audio_clip.h"

namespace UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer::Generic {

class LocalTextToSpeechPlayer final : public BaseTextToSpeechPlayer {
  public:
    using ClipPtr = std::shared_ptr<Engine::AudioClip>;
    // The WAV file that holds the spoken text; null when the synthesis failed.
    using Synthesize =
        std::function<Async::Task<std::shared_ptr<const Services::TextSpeech::SynthesizedSpeech>>(
            std::string text)>;

    explicit LocalTextToSpeechPlayer(Synthesize textToSpeech);

    Async::Task<bool> TryToPrepare(ResponsePtr response, Async::CancellationToken token) override;
    Async::Task<bool> TryToPrepareTemporaryClip(ResponsePtr response,
                                                Async::CancellationToken token) override;
    // True from the start of the text's temporary preparation on.
    bool IsTemporaryFilePreparing(const ResponsePtr& response) const override;
    void ClearTemporaryClips() override;
    Async::Task<> Play(ResponsePtr response, Async::CancellationToken token, PlayCallback onPlay) override;

  private:
    // The synthesised file, whose "file://" address goes into the reply's ClipPath. The file
    // goes when the result is let go: the clip is read from it before that.
    Async::Task<std::shared_ptr<const Services::TextSpeech::SynthesizedSpeech>> GetAudioClipPath(
        ResponsePtr response);
    static ClipPtr GetAudioClip(const std::filesystem::path& file, Async::CancellationToken token);
    // Never fails: none instead.
    Async::Task<ClipPtr> GetClipFromResponse(ResponsePtr response, Async::CancellationToken token);
    Async::Task<bool> PrepareTemporaryClip(ResponsePtr response, Async::CancellationToken token,
                                           Async::CompletionSource<ClipPtr> completion);
    Async::Task<> WaitForTurn();

    Synthesize _textToSpeech;
    ClipPtr _audioClip;
    std::optional<Async::Task<ClipPtr>> preparingTask;
    std::map<std::string, Async::Task<ClipPtr>> tempAudioClips;
    std::optional<Async::Task<ClipPtr>> audioClipTask;
    bool isProcessing = false;
};

}  // namespace UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer::Generic
