/*
 * Streams a reply's MP3 from the relay and plays it while it is still downloading. The request
 * feeds chunks to a decoder, a loop run once a frame moves decoded samples into a shared buffer,
 * and the audio clip reads from that buffer through its callback. Each stream's positions, decoder
 * and request live in one data object, and disposing that object ends both the download and the
 * loop. The clip is made longer than the speech, so the end is found from the samples and the play
 * callback stops the source. One stream belongs to the current reply, others to replies prepared
 * ahead.
 */
#include "assistant/voice/server_text_to_speech_player.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <span>
#include <string_view>
#include <vector>

#include "async/waits.h"
#include "engine/exceptions.h"
#include "engine/log.h"
#include "media/mp3_stream_decoder.h"

namespace UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer::Generic {

namespace {

using Services::TextSpeech::ClipAddress;

// A clip's download may outlast the relay's request bound: the speech streams while it plays.
constexpr std::chrono::seconds kDownloadTimeout{ServerTextToSpeechPlayer::Duration};

// Ends the decoder's input with the body; a download that failed or was cut off ends it too, so
// that the voice stops where the speech ran out instead of playing silence to the clip's end.
Async::Task<> FinishBody(std::weak_ptr<AudioClipGenerationData> weak,
                         Async::Task<Engine::Net::WebRequestResult> sent) {
    // The request may finish after its stream was disposed, so the data is looked up again only
    // now and may be gone.
    const Engine::Net::WebRequestResult result = co_await sent;
    auto data = weak.lock();
    if (!data || !data->MpegFile) co_return;
    if (!result.IsSuccess()) {
        // Lets PrepareAudioClip give up if the format is still unknown; a voice already playing
        // goes on with what was decoded.
        data->BodyFailed = true;
        Engine::Debug::LogError(std::string("[Assistant] the voice's download failed: ") +
                                Engine::Net::ToString(result.result) + " " +
                                std::to_string(result.responseCode));
    }
    data->MpegFile->EndOfInput();
}

}  // namespace

ServerTextToSpeechPlayer::ServerTextToSpeechPlayer(std::string serverUrl,
                                                   Services::TextSpeech::RelaySettings settings)
    : serverUrl(std::move(serverUrl)), _settings(std::move(settings)) {
    // A refused address does not stop construction. It leaves _serverUrlAccepted unset, so no clip
    // address resolves, preparations return false, and the caller can turn to another voice.
    try {
        Services::TextSpeech::CheckRelayAddress(this->serverUrl, _settings);
        _serverUrlAccepted = true;
    } catch (const Services::TextSpeech::RelayAddressException& error) {
        Engine::Debug::LogWarning(std::string("[Assistant] relay address refused for the voice: ") +
                                  error.what());
    }
}

// The decoding loops hold the data themselves and would outlive the player; with the decoder gone
// they end at their next pass.
ServerTextToSpeechPlayer::~ServerTextToSpeechPlayer() {
    if (generationData) generationData->Dispose();
    for (auto& [response, data] : generationDataList) data->Dispose();
}

std::optional<ClipAddress> ServerTextToSpeechPlayer::GetAudioClipPath(
    const Services::TextSpeech::Response& response) const {
    if (!_serverUrlAccepted) return std::nullopt;
    return Services::TextSpeech::ResolveClipAddress(response.ClipPath, serverUrl, _settings);
}

// Starts the download and returns as soon as the format is known, usually long before the body is
// complete. Throws when there is no usable address, when the stream is disposed meanwhile, or when
// it ends or fails before a format appears.
Async::Task<std::shared_ptr<Engine::AudioClip>> ServerTextToSpeechPlayer::PrepareAudioClip(
    DataPtr data, ResponsePtr response, bool stopAudio) {
    auto self = shared_from_this();
    if (stopAudio && audioSource) audioSource->Stop();
    const auto address = GetAudioClipPath(*response);
    if (!address) throw System::ArgumentException("The reply has no clip address the voice may come from");

    data->MpegFile = std::make_unique<Media::Mp3StreamDecoder>();
    data->Body = std::make_unique<Engine::Net::WebRequest>(address->url, "GET");
    if (address->attachKey && !_settings.apiKey.empty())
        data->Body->SetRequestHeader("x-api-key", _settings.apiKey);
    // The address and the decision to attach the key were made for this URL alone; a redirect
    // would lead somewhere that was not checked.
    data->Body->SetFollowRedirects(false);
    data->Body->SetTimeout(kDownloadTimeout);
    // The data owns the request and the request owns the handler, so a strong pointer here would
    // form a cycle that keeps all of them alive.
    std::weak_ptr<AudioClipGenerationData> weak = data;
    data->Body->SetStreamHandler([weak](std::string_view chunk) {
        auto locked = weak.lock();
        if (!locked || !locked->MpegFile) return;
        locked->MpegFile->Feed(std::span(reinterpret_cast<const std::uint8_t*>(chunk.data()), chunk.size()));
    });
    FinishBody(weak, data->Body->Send()).Forget();

    // The format comes with the first MP3 frame; what decodes before it is known is kept.
    std::vector<float> head;
    std::vector<float> probe(BlockSamples);
    while (true) {
        // Fetched anew on each pass, because Dispose can remove the decoder while this waits for
        // the next frame.
        auto* decoder = data->MpegFile.get();
        if (!decoder) throw System::InvalidOperationException("The voice stream was closed");
        if (!decoder->FormatKnown()) {
            const std::size_t got = decoder->Read(probe);
            head.insert(head.end(), probe.begin(), probe.begin() + static_cast<std::ptrdiff_t>(got));
        }
        // Tested before the failure cases, so a short clip whose whole body has already arrived is
        // still played.
        if (decoder->FormatKnown()) break;
        if (decoder->State() == Media::DecoderState::Failed)
            throw System::FormatException("The voice could not be decoded: " + decoder->Error());
        if (decoder->State() == Media::DecoderState::Ended || data->BodyFailed)
            throw System::InvalidOperationException("The voice could not be fetched");
        co_await Async::NextFrame();
    }
    // Must be set before NextRoom, which works out the capacity from them: with either at zero it
    // gives no room and the samples in head would be lost.
    data->Channels = data->MpegFile->Channels();
    data->SamplesRate = data->MpegFile->SampleRate();
    const auto room = data->NextRoom(head.size());
    std::copy_n(head.begin(), room.size(), room.begin());
    data->Written(room.size());

    auto clip = CreateAudioClip(data);
    clip->SetName("clip_" + response->ClipPath);
    co_return clip;
}

// Wraps the data in a streaming clip and starts the loop that fills it. The clip's callback shares
// ownership of the data, so the samples last as long as the clip. At 44100 Hz in stereo the length
// passed is 44100 * Duration frames, which matches the buffer's 44100 * 2 * Duration samples.
std::shared_ptr<Engine::AudioClip> ServerTextToSpeechPlayer::CreateAudioClip(const DataPtr& generationData) {
    try {
        if (generationData->Channels <= 0 || generationData->SamplesRate <= 0)
            throw System::InvalidOperationException("The voice stream holds no sound");
        // Negative values mean "still decoding" and "no stop time yet". Until End is set, a reader
        // that runs out of samples leaves silence and waits for more instead of ending the speech.
        generationData->End = -1;
        generationData->EndTime = -1;
        // Sized in frames, so the clip is as long as the buffer whatever the channel count.
        auto clip = Engine::AudioClip::Create(
            "Response", generationData->SamplesRate * Duration, generationData->Channels,
            generationData->SamplesRate, true,
            [generationData](std::span<float> block) { generationData->ReadSamples(block); }, [](int) {});
        ProcessClipAsync(generationData).Forget();
        return clip;
    } catch (const std::exception& error) {
        Engine::Debug::LogException(error);
        throw;
    }
}

Async::Task<> ServerTextToSpeechPlayer::ProcessClipAsync(DataPtr data) {
    while (true) {
        auto* decoder = data->MpegFile.get();
        if (!decoder) break;
        const auto room = data->NextRoom(BlockSamples);
        if (room.empty()) {
            Engine::Debug::LogError("[Assistant] the voice is longer than its buffer and ends there");
            break;
        }
        const std::size_t got = decoder->Read(room);
        // NextRoom has grown the buffer by a whole block; this cuts it back to what was decoded.
        // With 1000 samples held and 300 read, both WritePosition and the buffer size become 1300.
        data->Written(got);
        // Zero samples with the decoder neither ended nor failed means the download is behind, so
        // the loop tries again next frame.
        if (got == 0) {
            if (decoder->State() == Media::DecoderState::Ended) break;
            if (decoder->State() == Media::DecoderState::Failed) {
                Engine::Debug::LogError("[Assistant] the voice's decoding failed: " + decoder->Error());
                break;
            }
        }
        co_await Async::NextFrame();
    }
    // Reached on every way out of the loop, failure included, so that the reader can recognise the
    // end and the source gets stopped.
    data->End = data->WritePosition;
}

// Passes the source's time to the data and stops playback once the speech is over. When the reader
// runs dry at 3.2 seconds it sets EndTime to 4.2, and the first call with a later time stops the
// source; the extra second lets sound already handed over play out.
PlayCallback ServerTextToSpeechPlayer::GetOnPlayWrapper(DataPtr data, PlayCallback onPlay) const {
    return [data = std::move(data), source = audioSource, onPlay = std::move(onPlay)](float volume) {
        if (source) {
            const float time = source->Time();
            data->LastAudioSourceTime = time;
            if (source->IsPlaying() && data->EndTime > 0 && time > data->EndTime) source->Stop();
        }
        if (onPlay) onPlay(volume);
    };
}

Async::Task<bool> ServerTextToSpeechPlayer::TryToPrepare(ResponsePtr response,
                                                         Async::CancellationToken token) {
    auto self = shared_from_this();
    const std::string lastPath = lastResponse ? lastResponse->ClipPath : std::string();
    // The same clip address joins the preparation already started, or gets its finished result,
    // instead of downloading again.
    if (response->ClipPath == lastPath) {
        if (!preparingTask) co_return false;
        const auto shared = *preparingTask;
        co_return co_await shared;
    }
    Async::CompletionSource<bool> shared;
    // Published before the first suspension, so a second call for this address finds the task.
    preparingTask = shared.Task();
    if (generationData) generationData->Dispose();
    generationData = std::make_shared<AudioClipGenerationData>();
    auto data = generationData;
    lastResponse = response;
    try {
        auto clip = co_await PrepareAudioClip(data, response, true);
        // Another reply may have replaced generationData during the wait; its clip must not be
        // overwritten by this older one.
        if (data == generationData) _audioClip = std::move(clip);
        const bool ready = !token.IsCancellationRequested();
        shared.TrySetResult(bool(ready));
        co_return ready;
    } catch (...) {
        Engine::Debug::LogError("[Assistant] the server voice could not be prepared: " +
                                Engine::Debug::Describe(std::current_exception()));
        shared.TrySetResult(false);
        co_return false;
    }
}

Async::Task<bool> ServerTextToSpeechPlayer::TryToPrepareTemporaryClip(ResponsePtr response,
                                                                      Async::CancellationToken token) {
    auto self = shared_from_this();
    const auto held = [this, &response] {
        return tempAudioClips.contains(response) || generationDataList.contains(response);
    };
    // Asked again after the download starts, since another call for the same reply may have
    // finished during the wait.
    if (held()) {
        Engine::Debug::LogError("[Assistant] the reply's temporary voice is held already");
        co_return false;
    }
    auto data = std::make_shared<AudioClipGenerationData>();
    std::shared_ptr<Engine::AudioClip> clip;
    try {
        clip = co_await PrepareAudioClip(data, response, false);
    } catch (...) {
        Engine::Debug::LogError("[Assistant] the server voice could not be prepared ahead: " +
                                Engine::Debug::Describe(std::current_exception()));
        data->Dispose();
        co_return false;
    }
    if (held() || token.IsCancellationRequested()) {
        // Nothing keeps this stream: close it rather than let it download on.
        data->Dispose();
        co_return false;
    }
    generationDataList[response] = data;
    _audioClip = clip;
    tempAudioClips[response] = std::move(clip);
    co_return true;
}

// Unlike the device voice, this is true only once the clip exists, not while it is being prepared.
bool ServerTextToSpeechPlayer::IsTemporaryFilePreparing(const ResponsePtr& response) const {
    return tempAudioClips.contains(response);
}

void ServerTextToSpeechPlayer::ClearTemporaryClips() {
    for (auto& [response, data] : generationDataList) data->Dispose();
    tempAudioClips.clear();
    generationDataList.clear();
}

Async::Task<> ServerTextToSpeechPlayer::Play(ResponsePtr response, Async::CancellationToken token,
                                             PlayCallback onPlay) {
    auto self = shared_from_this();
    if (!_textToSpeechSampler)
        throw System::InvalidOperationException("The server voice has no audio source yet");
    const auto clip = tempAudioClips.find(response);
    const auto data = generationDataList.find(response);
    if (clip != tempAudioClips.end() && data != generationDataList.end()) {
        // The samples stay in the buffer, so going back to zero is enough to play the clip again
        // from its start.
        data->second->ReadPosition = 0;
        auto sampler = _textToSpeechSampler;
        auto callback = GetOnPlayWrapper(data->second, std::move(onPlay));
        co_await sampler->PlayAudioClip(clip->second, token, std::move(callback));
        co_return;
    }
    if (response != lastResponse) {
        const bool ready = co_await TryToPrepare(response, token);
        if (!ready) co_return;
    } else if (generationData) {
        // The same reply again: a new clip over the samples already held, with its end marks
        // reset.
        _audioClip = CreateAudioClip(generationData);
    }
    auto sampler = _textToSpeechSampler;
    // Keeps this reply's data for both callbacks, even if another reply replaces generationData
    // while it plays.
    auto played = generationData;
    audioSource->SetClip(_audioClip);
    auto callback = GetOnPlayWrapper(played, std::move(onPlay));
    // Rewinds on stop, so a replay starts at the beginning.
    std::function<void()> onStop = [played] { played->ReadPosition = 0; };
    co_await sampler->PlayAudioClip(audioSource->Clip(), token, std::move(callback), std::move(onStop));
}

}  // namespace UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer::Generic
