#pragma once
// Chooses which voice prepares and which plays each reply: the relay's voice when the remote flag
// "isSpeechSynthesizedOnServer" is on, the device's voice when it is off or when the relay's
// voice of that reply could not be prepared; a reply prepared ahead of time plays from the player
// that holds it; ready clips play through the prerecorded player. Main thread only.
#include <memory>
#include <vector>

#include "assistant/relay/relay_endpoint.h"
#include "assistant/voice/i_text_to_speech_player_wrapper.h"
#include "assistant/voice/local_text_to_speech_player.h"
#include "assistant/voice/prerecorded_audio_clip_text_to_speech_player.h"
#include "assistant/voice/server_text_to_speech_player.h"
#include "di/injection.h"
#include "engine/storage/app_settings.h"
#include "foundation/services/remote_config/i_remote_config_service.h"

namespace UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer {

class TextToSpeechPlayerWrapper final : public ITextToSpeechPlayerWrapper,
                                        public std::enable_shared_from_this<TextToSpeechPlayerWrapper> {
  public:
    using Inject = Di::Args<Services::RemoteConfig::IRemoteConfigService, Engine::AppSettings>;
    using Interfaces = Di::Interfaces<ITextToSpeechPlayerWrapper>;

    TextToSpeechPlayerWrapper(
        std::shared_ptr<Services::RemoteConfig::IRemoteConfigService> remoteConfigService,
        std::shared_ptr<Engine::AppSettings> settings);

    void Initialize(Services::TextSpeech::TextToSpeech& textToSpeech) override;
    // Initialize with the device synthesis as a call: what Initialize hands the device player.
    void Initialize(Generic::LocalTextToSpeechPlayer::Synthesize synthesize);
    void SetAudioSource(std::shared_ptr<Engine::AudioSource> audioSource) override;
    Async::Task<> Prepare(ResponsePtr response, Async::CancellationToken token) override;
    Async::Task<> PrepareTemporaryFile(ResponsePtr response, Async::CancellationToken token) override;
    Async::Task<> Play(ResponsePtr response, Async::CancellationToken token, PlayCallback onPlay) override;
    Async::Task<> Play(std::shared_ptr<Engine::AudioClip> clip, Async::CancellationToken token,
                       PlayCallback onPlay) override;
    void ClearTemporaryClips() override;

  private:
    // Every operation but Initialize needs the players it makes.
    void RequireInitialized() const;
    bool PreparedOnDevice(const ResponsePtr& response) const;

    std::shared_ptr<Services::RemoteConfig::IRemoteConfigService> _remoteConfigService;
    Services::TextSpeech::RelaySettings _relaySettings;
    std::shared_ptr<Generic::ServerTextToSpeechPlayer> serverTextToSpeechPlayer;
    std::shared_ptr<Generic::LocalTextToSpeechPlayer> localTextToSpeechPlayer;
    std::shared_ptr<Generic::PrerecordedAudioClipTextToSpeechPlayer> prerecordedAudioClipTextToSpeechPlayer;
    bool _isSpeechSynthesizedOnServer = false;
    // Replies whose relay voice failed and that the device voice prepared instead.
    std::vector<std::weak_ptr<Services::TextSpeech::Response>> _preparedOnDevice;
};

}  // namespace UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer
