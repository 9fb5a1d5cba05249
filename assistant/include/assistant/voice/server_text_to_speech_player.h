#pragma once
// The relay's voice for a reply: the MP3 at the reply's clip address streams in over HTTP and is
// decoded a block per frame into a 60 s buffer that a streamed clip plays from, so the pet starts
// speaking before the download has finished. The clip is longer than the speech; the voice stops a
// second after the decoded speech has run out (or the stream failed).
//
// The relay key goes only to the relay's own origin (see ResolveClipAddress); no redirect is
// followed. Replies are told apart by identity. Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "assistant/relay/relay_endpoint.h"
#include "assistant/voice/audio_clip_generation_data.h"
#include "assistant/voice/base_text_to_speech_player.h"
#include "async/completion_source.h"
#include "engine/audio/audio_clip.h"

namespace UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer::Generic {

class ServerTextToSpeechPlayer final : public BaseTextToSpeechPlayer {
  public:
    static constexpr int Duration = AudioClipGenerationData::Duration;
    static constexpr int BlockSamples = 4096;

    // A relay address that `settings` refuse leaves every preparation failing.
    ServerTextToSpeechPlayer(std::string serverUrl, Services::TextSpeech::RelaySettings settings);
    ~ServerTextToSpeechPlayer() override;

    Async::Task<bool> TryToPrepare(ResponsePtr response, Async::CancellationToken token) override;
    Async::Task<> Play(ResponsePtr response, Async::CancellationToken token, PlayCallback onPlay) override;
    Async::Task<bool> TryToPrepareTemporaryClip(ResponsePtr response,
                                                Async::CancellationToken token) override;
    bool IsTemporaryFilePreparing(const ResponsePtr& response) const override;
    // Forgets the temporary clips and closes their streams.
    void ClearTemporaryClips() override;

    std::optional<Services::TextSpeech::ClipAddress> GetAudioClipPath(
        const Services::TextSpeech::Response& response) const;

  private:
    using DataPtr = std::shared_ptr<AudioClipGenerationData>;

    Async::Task<std::shared_ptr<Engine::AudioClip>> PrepareAudioClip(DataPtr data, ResponsePtr response,
                                                                     bool stopAudio);
    std::shared_ptr<Engine::AudioClip> CreateAudioClip(const DataPtr& generationData);
    static Async::Task<> ProcessClipAsync(DataPtr data);
    PlayCallback GetOnPlayWrapper(DataPtr data, PlayCallback onPlay) const;
    Async::Task<bool> TryToPrepareTemporaryClipCore(ResponsePtr response, Async::CancellationToken token);

    std::string serverUrl;
    Services::TextSpeech::RelaySettings _settings;
    bool _serverUrlAccepted = false;
    DataPtr generationData;
    std::shared_ptr<Engine::AudioClip> _audioClip;
    std::map<ResponsePtr, std::shared_ptr<Engine::AudioClip>> tempAudioClips;
    std::map<ResponsePtr, DataPtr> generationDataList;
    // The reply of the last regular preparation; temporary ones keep to their own maps.
    ResponsePtr lastResponse;
    std::optional<Async::Task<bool>> preparingTask;
};

}  // namespace UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer::Generic
