/*
 * Speaks replies with a voice synthesised on the device. The supplied function turns the text into
 * a file, the file is loaded as a clip, and the sampler plays it. Clips come in two kinds: one
 * current clip, remembered with its text for replays, and a map of temporary clips made ahead and
 * looked up by text. Both kinds pass through the same isProcessing turn, so their syntheses run
 * one after another. Playing looks in the map first, then at the current clip, and synthesises
 * when neither fits; it needs an audio source set beforehand.
 */
#include "assistant/voice/local_text_to_speech_player.h"

#include <exception>
#include <filesystem>
#include <string_view>

#include "async/waits.h"
#include "engine/audio/wav.h"
#include "engine/exceptions.h"
#include "engine/log.h"

namespace UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer::Generic {

namespace {

constexpr const char* kFileScheme = "file://";

// The pet's words stay out of the logs: only their size goes there.
std::string Logged(const std::string& text) {
    // Appended, not summed: GCC 12 sees a false overlap (-Wrestrict) in the sum at -O3.
    std::string logged = "<";
    // Counts bytes, not characters: "hello" gives "<5 bytes>", and a five-letter word with one
    // two-byte UTF-8 letter gives "<6 bytes>".
    logged.append(std::to_string(text.size())).append(" bytes>");
    return logged;
}

}  // namespace

LocalTextToSpeechPlayer::LocalTextToSpeechPlayer(Synthesize textToSpeech)
    : _textToSpeech(std::move(textToSpeech)) {}

// Polls isProcessing until it is false and takes it with no suspension in between. Whoever awaits
// this must clear the flag when done, on failure too, or later callers wait forever.
Async::Task<> LocalTextToSpeechPlayer::WaitForTurn() {
    auto self = shared_from_this();
    std::function<bool()> busy = [self] { return static_cast<LocalTextToSpeechPlayer&>(*self).isProcessing; };
    co_await Async::WaitWhile(busy);
    isProcessing = true;
}

Async::Task<std::shared_ptr<const Services::TextSpeech::SynthesizedSpeech>>
LocalTextToSpeechPlayer::GetAudioClipPath(ResponsePtr response) {
    auto self = shared_from_this();
    if (!_textToSpeech) throw System::InvalidOperationException("The device voice has no synthesiser");
    auto speech = co_await _textToSpeech(response->Content);
    if (!speech) throw System::InvalidOperationException("The device could not speak the text");
    response->ClipPath = std::string(kFileScheme) + speech->Path().string();
    co_return speech;
}

LocalTextToSpeechPlayer::ClipPtr LocalTextToSpeechPlayer::GetAudioClip(const std::filesystem::path& file,
                                                                       Async::CancellationToken token) {
    // The bridge takes only files in the app's cache: read directly, never through a URL.
    auto clip = Engine::Audio::Wav::Load(file);
    // The load runs in one go and cannot be interrupted, so a cancellation is noticed afterwards
    // and the loaded clip is dropped.
    if (token.IsCancellationRequested()) return nullptr;
    return clip;
}

// Turns a failed synthesis or load into a null clip after logging it. Callers hold the
// isProcessing turn while they await this, and the null lets them carry on to the line that gives
// it back.
Async::Task<LocalTextToSpeechPlayer::ClipPtr> LocalTextToSpeechPlayer::GetClipFromResponse(
    ResponsePtr response, Async::CancellationToken token) {
    auto self = shared_from_this();
    try {
        const auto speech = co_await GetAudioClipPath(response);
        Engine::Debug::Log("[Audio][Assistant] clip " + response->ClipPath);
        auto clip = GetAudioClip(speech->Path(), token);
        Engine::Debug::Log("[Audio][Assistant] clip " + response->ClipPath + " continue");
        if (token.IsCancellationRequested() || !clip) co_return nullptr;
        clip->LoadAudioData();
        co_return clip;
    } catch (...) {
        const auto error = std::current_exception();
        Engine::Debug::Log("[Audio][Assistant] " + Engine::Debug::Describe(error));
        Engine::Debug::LogException(error);
        co_return nullptr;
    }
}

Async::Task<bool> LocalTextToSpeechPlayer::TryToPrepare(ResponsePtr response,
                                                        Async::CancellationToken token) {
    auto self = shared_from_this();
    co_await WaitForTurn();
    bool ready = false;
    // Checked after the turn is won, not before: of two calls with the same text, the second finds
    // the clip the first has just made and synthesises nothing.
    if (_audioClip && response->Content == lastText) {
        ready = true;
    } else {
        if (preparingTask) {
            const auto previous = *preparingTask;
            co_await previous;
        }
        const auto made = GetClipFromResponse(response, token);
        preparingTask = made;
        // A failed synthesis keeps the clip of the reply before, which a replay still plays.
        if (auto clip = co_await made) {
            // Clip and text change together, because Play takes a matching lastText as proof that
            // _audioClip speaks that text.
            _audioClip = std::move(clip);
            lastText = response->Content;
            ready = true;
        }
    }
    Engine::Debug::Log("[Audio][Assistant]Generate local " + Logged(response->Content) + " complete");
    isProcessing = false;
    co_return ready;
}

// Not a coroutine itself: the map entry exists by the time the call returns, whatever the
// synthesis is waiting for. A Play that comes meanwhile finds the entry and awaits its clip
// instead of making a second one. The key is the text, so two replies with equal words share one
// entry.
Async::Task<bool> LocalTextToSpeechPlayer::TryToPrepareTemporaryClip(ResponsePtr response,
                                                                     Async::CancellationToken token) {
    const std::string text = response->Content;
    if (tempAudioClips.contains(text)) {
        // Start-up prepares the greetings ahead; a repeated line must not stop it.
        Engine::Debug::LogError("[Audio][Assistant]Generate local " + Logged(text) + " is held already");
        return Async::FromResult(false);
    }
    Async::CompletionSource<ClipPtr> completion;
    tempAudioClips.emplace(text, completion.Task());
    Engine::Debug::Log("[Audio][Assistant]Generate local " + Logged(text) + " start");
    return PrepareTemporaryClip(std::move(response), token, std::move(completion));
}

Async::Task<bool> LocalTextToSpeechPlayer::PrepareTemporaryClip(ResponsePtr response,
                                                                Async::CancellationToken token,
                                                                Async::CompletionSource<ClipPtr> completion) {
    auto self = shared_from_this();
    const std::string text = response->Content;
    co_await WaitForTurn();
    Engine::Debug::Log("[Audio][Assistant]Generate local " + Logged(text) + " continue");
    bool ready = false;
    try {
        Engine::Debug::Log("[Audio][Assistant] " + Logged(text) + " get clip task create");
        const auto made = GetClipFromResponse(response, token);
        audioClipTask = made;
        Engine::Debug::Log("[Audio][Assistant] " + Logged(text) + " get clip start");
        ClipPtr clip = co_await made;
        Engine::Debug::Log("[Audio][Assistant] " + Logged(text) + " get clip complete");
        // Wakes a Play already waiting on this entry, with null if the synthesis failed.
        completion.TrySetResult(ClipPtr(clip));
        Engine::Debug::Log("[Audio][Assistant] " + Logged(text) + " get clip set result");
        if (clip) {
            ready = true;
        } else {
            // Without an entry a later Play or preparation of this text starts afresh instead of
            // getting the null again.
            tempAudioClips.erase(text);
        }
    } catch (...) {
        const auto error = std::current_exception();
        completion.TrySetException(error);
        Engine::Debug::Log("[Audio][Assistant]Generate local " + Engine::Debug::Describe(error));
        Engine::Debug::LogException(error);
    }
    isProcessing = false;
    Engine::Debug::Log("[Audio][Assistant]Generate local " + Logged(text) + " complete");
    co_return ready;
}

// True from the moment the preparation is requested, so it also covers a clip still being made.
bool LocalTextToSpeechPlayer::IsTemporaryFilePreparing(const ResponsePtr& response) const {
    return tempAudioClips.contains(response->Content);
}

void LocalTextToSpeechPlayer::ClearTemporaryClips() {
    tempAudioClips.clear();
}

Async::Task<> LocalTextToSpeechPlayer::Play(ResponsePtr response, Async::CancellationToken token,
                                            PlayCallback onPlay) {
    auto self = shared_from_this();
    if (!_textToSpeechSampler)
        throw System::InvalidOperationException("The device voice has no audio source yet");
    const std::string text = response->Content;
    if (const auto found = tempAudioClips.find(text); found != tempAudioClips.end()) {
        Engine::Debug::Log("[Audio][Assistant] " + Logged(text) + " found. await ");
        // A copy of the task, since the entry may be erased or the map cleared while this waits.
        const auto pending = found->second;
        ClipPtr clip = co_await pending;
        Engine::Debug::Log("[Audio][Assistant] " + Logged(text) + " found. ready ");
        auto sampler = _textToSpeechSampler;
        co_await sampler->PlayAudioClip(std::move(clip), token, std::move(onPlay));
        co_return;
    }
    Engine::Debug::Log("[Audio][Assistant] " + Logged(text) + " not found");
    // Equal text means _audioClip already holds these words and is replayed without a new
    // synthesis.
    if (text != lastText) {
        const bool ready = co_await TryToPrepare(response, token);
        if (!ready) co_return;
    }
    auto sampler = _textToSpeechSampler;
    co_await sampler->PlayAudioClip(_audioClip, token, std::move(onPlay));
}

}  // namespace UI::Navigation::Scenes::Main::Screens::MainAssistant::SpeechToTextPlayer::Generic
