/*
 * Chooses which voice speaks a reply: the server's, the device's or a ready-made clip. Remote
 * config read at initialisation decides whether the server is tried first, and a reply it cannot
 * prepare is made on the device instead. Such replies are remembered, so that playing them goes to
 * the player that holds their clip. Initialisation must come first, then the audio source, then
 * preparing and playing.
 */
#include "assistant/voice/text_to_speech_player_wrapper.h"

#include <algorithm>

#include "engine/exceptions.h"
#include "engine/log.h"

namespace UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer {

TextToSpeechPlayerWrapper::TextToSpeechPlayerWrapper(
    std::shared_ptr<Services::RemoteConfig::IRemoteConfigService> remoteConfigService,
    std::shared_ptr<Engine::AppSettings> settings)
    : _remoteConfigService(std::move(remoteConfigService)),
      _relaySettings(settings ? Services::TextSpeech::RelaySettings::FromAppSettings(*settings)
                              : Services::TextSpeech::RelaySettings{}) {}

// Makes all three players anew, without an audio source, so SetAudioSource has to follow each
// call.
void TextToSpeechPlayerWrapper::Initialize(Generic::LocalTextToSpeechPlayer::Synthesize synthesize) {
    _isSpeechSynthesizedOnServer = _remoteConfigService->GetValue("isSpeechSynthesizedOnServer").BoolValue();
    const std::string serverUrl = _remoteConfigService->GetValue("apiServerUrl").StringValue();
    serverTextToSpeechPlayer = std::make_shared<Generic::ServerTextToSpeechPlayer>(serverUrl, _relaySettings);
    localTextToSpeechPlayer = std::make_shared<Generic::LocalTextToSpeechPlayer>(std::move(synthesize));
    prerecordedAudioClipTextToSpeechPlayer =
        std::make_shared<Generic::PrerecordedAudioClipTextToSpeechPlayer>();
}

// Testing one player is enough, as Initialize creates the three together.
void TextToSpeechPlayerWrapper::RequireInitialized() const {
    if (!serverTextToSpeechPlayer)
        throw System::InvalidOperationException("The voice is not initialised yet");
}

void TextToSpeechPlayerWrapper::SetAudioSource(std::shared_ptr<Engine::AudioSource> audioSource) {
    RequireInitialized();
    serverTextToSpeechPlayer->SetAudioSource(audioSource);
    localTextToSpeechPlayer->SetAudioSource(audioSource);
    prerecordedAudioClipTextToSpeechPlayer->SetAudioSource(audioSource);
}

// Tries the server if config asks for it, then the device. The reply is noted only when the device
// stepped in for the server; with the server switched off, Play picks the device anyway.
Async::Task<> TextToSpeechPlayerWrapper::Prepare(ResponsePtr response, Async::CancellationToken token) {
    auto self = shared_from_this();
    RequireInitialized();
    if (_isSpeechSynthesizedOnServer) {
        auto server = serverTextToSpeechPlayer;
        if (co_await server->TryToPrepare(response, token)) co_return;
    }
    auto local = localTextToSpeechPlayer;
    const bool ready = co_await local->TryToPrepare(response, token);
    if (ready && _isSpeechSynthesizedOnServer) {
        // The list holds weak pointers and so keeps no reply alive; dropping the expired ones
        // before each addition stops it from growing with every fallback.
        std::erase_if(_preparedOnDevice, [](const auto& held) { return held.expired(); });
        _preparedOnDevice.push_back(response);
    }
}

// Uses the configured voice alone, with no fallback: if the server fails here, nothing is held,
// and Play later goes through its usual choice.
Async::Task<> TextToSpeechPlayerWrapper::PrepareTemporaryFile(ResponsePtr response,
                                                              Async::CancellationToken token) {
    auto self = shared_from_this();
    RequireInitialized();
    if (_isSpeechSynthesizedOnServer) {
        Engine::Debug::Log("[Assistant] Generate server");
        auto server = serverTextToSpeechPlayer;
        co_await server->TryToPrepareTemporaryClip(response, token);
    } else {
        Engine::Debug::Log("[Assistant] Generate local");
        auto local = localTextToSpeechPlayer;
        co_await local->TryToPrepareTemporaryClip(response, token);
    }
}

// Compares the reply object, not its text: a second reply with equal words does not count as
// prepared.
bool TextToSpeechPlayerWrapper::PreparedOnDevice(const ResponsePtr& response) const {
    return std::any_of(_preparedOnDevice.begin(), _preparedOnDevice.end(),
                       [&](const auto& held) { return held.lock() == response; });
}

Async::Task<> TextToSpeechPlayerWrapper::Play(ResponsePtr response, Async::CancellationToken token,
                                              PlayCallback onPlay) {
    auto self = shared_from_this();
    RequireInitialized();
    std::shared_ptr<BaseTextToSpeechPlayer> player;
    // Clips made ahead come before the config switch, since the player holding one can start
    // without preparing the reply again. Example: with the server switched on and a reply whose
    // server voice failed in Prepare, neither temporary check matches, PreparedOnDevice is true,
    // and the device plays it.
    if (serverTextToSpeechPlayer->IsTemporaryFilePreparing(response))
        player = serverTextToSpeechPlayer;
    else if (localTextToSpeechPlayer->IsTemporaryFilePreparing(response))
        player = localTextToSpeechPlayer;
    else if (_isSpeechSynthesizedOnServer && !PreparedOnDevice(response))
        player = serverTextToSpeechPlayer;
    else
        player = localTextToSpeechPlayer;  // also the relay's voice failed and the device's was made
    co_await player->Play(std::move(response), token, std::move(onPlay));
}

Async::Task<> TextToSpeechPlayerWrapper::Play(std::shared_ptr<Engine::AudioClip> clip,
                                              Async::CancellationToken token, PlayCallback onPlay) {
    auto self = shared_from_this();
    RequireInitialized();
    auto player = prerecordedAudioClipTextToSpeechPlayer;
    co_await player->Play(std::move(clip), token, std::move(onPlay));
}

// Clears both players, whichever voice is configured; the server's also closes the streams behind
// its clips.
void TextToSpeechPlayerWrapper::ClearTemporaryClips() {
    Engine::Debug::Log("[Assistant] ClearTemporaryClips");
    RequireInitialized();
    localTextToSpeechPlayer->ClearTemporaryClips();
    serverTextToSpeechPlayer->ClearTemporaryClips();
}

}  // namespace UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer
