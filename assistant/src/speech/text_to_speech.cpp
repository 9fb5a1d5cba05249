/*
 * Has the plugin speak texts or synthesise them into files, and hands finished files out as shared
 * objects that delete their file at the end. A synthesis request waits for its turn, asks the
 * plugin, listens for a path and a done or stop message, and tries again on failure. The plugin's
 * messages enter through OnPluginMessage and reach the waiting attempt by way of the public
 * callbacks. A successful file is copied under a numbered name and registered with
 * KeptSpeechFiles, which bounds how many remain.
 */
#include "assistant/speech/text_to_speech.h"

#include <functional>
#include <optional>
#include <system_error>
#include <unordered_map>

#include "async/exceptions.h"
#include "async/waits.h"
#include "engine/delegate.h"
#include "engine/log.h"
#include "engine/time.h"
#include "kept_speech_files.h"
#include "persistent_instance.h"
#include "speech/cache_files.h"
#include "speech/plugin_text.h"
#include "speech/spoken_text.h"

namespace Services::TextSpeech {

Engine::Ref<TextToSpeech> TextToSpeech::_instance;
// Shared by all requests and read or written under lockProcessing; true while one request is
// talking to the plugin.
bool TextToSpeech::isProcessing = false;
// Numbers the copies so that two files with the same plugin name do not collide. It starts at 0
// again in each run.
int TextToSpeech::index = 0;
std::mutex TextToSpeech::lockProcessing;

// Runs when the last holder lets go. The error_code form is used because a destructor must not
// throw, and the file may already have been removed by KeptSpeechFiles.
SynthesizedSpeech::~SynthesizedSpeech() {
    std::error_code ignored;
    std::filesystem::remove(_path, ignored);
}

TextToSpeech& TextToSpeech::Instance() {
    if (EnsurePersistentInstance(_instance, ObjectName))
        _instance->_plugin = Speech::SpeechPluginBridge::Open();
    return *_instance;
}

void TextToSpeech::Awake() {
    _instance = this;
}

void TextToSpeech::OnDestroy() {
    _plugin.reset();
    if (_instance.Identity() == this) _instance.Reset();
}

// Pitch and rate are remembered even when there is no plugin to send them to.
void TextToSpeech::Setting(const std::string& language, float newPitch, float newRate) {
    pitch = newPitch;
    rate = newRate;
    if (_plugin) Speech::Call(*_plugin, "SettingTextToSpeed", language, pitch, rate);
}

// Merely sends the request. The answer comes later through onSynthesizeSpeech and through onDone
// or onStop.
void TextToSpeech::SynthesizeSpeech(const std::string& message) {
    if (_plugin) Speech::Call(*_plugin, "OnSynthesizeSpeech", message);
}

namespace {

constexpr int kAttempts = 3;

// What one attempt hears from the plugin, listening from construction to destruction; the first
// of each message counts.
class AttemptListener {
  public:
    // Subscribes at once, so the listener has to exist before the plugin is asked.
    AttemptListener(TextToSpeech& tts, const std::string& message)
        : _tts(tts), _logged(Speech::SpokenTextForLog(message)) {
        _tts.onSynthesizedSpeechCallback.Add(_onPath);
        _tts.onDoneCallback.Add(_onDone);
    }
    ~AttemptListener() {
        _tts.onSynthesizedSpeechCallback.Remove(_onPath);
        _tts.onDoneCallback.Remove(_onDone);
    }
    // The delegates point at this very object, so a copy would carry delegates bound to the
    // original.
    AttemptListener(const AttemptListener&) = delete;
    AttemptListener& operator=(const AttemptListener&) = delete;

    // Needs both messages, in either order: a path alone does not tell whether the synthesis
    // finished.
    bool Answered() const { return path && done; }

    std::optional<std::string> path;
    std::optional<bool> done;

  private:
    void OnPath(std::string reported) {
        if (path) return;
        Engine::Debug::Log("[Assistant] On synthesized speech " + reported + " " + _logged);
        path = std::move(reported);
    }
    void OnDone(bool result) {
        if (done) return;
        Engine::Debug::Log("[Assistant] On Done " + _logged);
        done = result;
    }

    TextToSpeech& _tts;
    std::string _logged;
    // The same delegate objects serve Add and Remove, so the destructor takes out exactly what the
    // constructor put in.
    Engine::Delegate<void(std::string)> _onPath{this, &AttemptListener::OnPath};
    Engine::Delegate<void(bool)> _onDone{this, &AttemptListener::OnDone};
};

// Clears the request flag however the request ends.
class ProcessingScope {
  public:
    explicit ProcessingScope(bool& flag, std::mutex& lock) : _flag(flag), _lock(lock) {}
    ~ProcessingScope() {
        // Takes the lock itself, so the scope must not end while the same coroutine still holds
        // that lock.
        std::lock_guard guard(_lock);
        _flag = false;
    }
    ProcessingScope(const ProcessingScope&) = delete;
    ProcessingScope& operator=(const ProcessingScope&) = delete;

  private:
    bool& _flag;
    std::mutex& _lock;
};

// Until the attempt was answered or its time ran out.
bool AttemptOver(const AttemptListener& attempt, double deadline) {
    return attempt.Answered() || Engine::Time::RealtimeSinceStartup() >= deadline;
}

}  // namespace

// Gives the kept file, or null after failed attempts, a refused path or an exception. Cancellation
// is the exception that reaches the caller.
Async::Task<std::shared_ptr<const SynthesizedSpeech>> TextToSpeech::SynthesizeSpeechAsync(
    std::string message) {
    // Keeps this object valid while the coroutine is suspended.
    auto self = Engine::StrongRef(this);
    auto token = DestroyCancellationToken();
    // Requests take turns, because plugin messages carry no request id here and two at once would
    // hear each other's answers. The lock is held just for the read, never across a suspension.
    co_await Async::WaitWhile(
        [] {
            std::lock_guard guard(lockProcessing);
            return isProcessing;
        },
        Async::PlayerLoopTiming::Update, token);
    {
        std::lock_guard guard(lockProcessing);
        isProcessing = true;
    }
    // Made right after the flag is set, so each later exit, including cancellation during a wait,
    // frees the next request.
    ProcessingScope processing(isProcessing, lockProcessing);
    try {
        Engine::Debug::Log("[Assistant] start synthesize speech async for " +
                           Speech::SpokenTextForLog(message));
        std::string resultPath;
        bool succeeded = false;
        for (int attempt = 1; attempt <= kAttempts && !succeeded; ++attempt) {
            // Listening starts before the plugin is called, so an answer that arrives during the
            // call is not lost.
            auto heard = std::make_shared<AttemptListener>(*this, message);
            Engine::Debug::Log("[Assistant] start synthesize speech (0)");
            SynthesizeSpeech(message);
            // A plugin that never answers must not hold this request, nor every later one.
            double deadline = Engine::Time::RealtimeSinceStartup() + _limits.answerTimeoutSeconds;
            // The listener cannot be copied, so it is bound by reference; heard lives in the
            // coroutine's frame until the wait is over.
            co_await Async::WaitUntil(std::bind_front(&AttemptOver, std::cref(*heard), deadline),
                                      Async::PlayerLoopTiming::Update, token);
            if (!heard->Answered())
                Engine::Debug::LogWarning("[Assistant] the speech synthesiser did not answer in time");
            if (heard->path) resultPath = *heard->path;
            // done is read only after Answered has shown that it holds a value. Success also
            // implies a path from this same attempt, so resultPath is then never an older one.
            succeeded = heard->Answered() && *heard->done;
            // Unsubscribes before the pause, so an answer arriving during it is not counted.
            heard.reset();
            // There is no pause after the last attempt. With a limit of 10 seconds, three silent
            // attempts take about 3 × 10 + 2 × 1 = 32 seconds.
            if (!succeeded && attempt < kAttempts) {
                co_await Async::DelaySeconds(1.0, false, Async::PlayerLoopTiming::Update, token);
            }
        }
        // A path whose synthesis ended in "stop" may hold nothing, or half a sentence.
        if (!succeeded) {
            Engine::Debug::LogWarning("[Assistant] speech synthesis failed after " +
                                      std::to_string(kAttempts) + " attempts");
            co_return nullptr;
        }
        auto kept = KeepSynthesizedFile(resultPath);
        if (!kept) co_return nullptr;
        Engine::Debug::Log("[Assistant] first clip result path = " + kept->Path().string());
        // Stands before the general handler so that a cancelled request is not reported as a null
        // result.
        co_return kept;
    } catch (const Async::OperationCanceledException&) {
        throw;
    } catch (const std::exception& error) {
        Engine::Debug::LogException(error);
        co_return nullptr;
    }
}

// Moves the plugin's file to a name of its own, so "talk.wav" becomes, say, "4_talk.wav" in the
// same folder. The reported path is used only if AcceptedCacheFile returns a file for it.
std::shared_ptr<const SynthesizedSpeech> TextToSpeech::KeepSynthesizedFile(const std::string& reported) {
    auto source = Speech::AcceptedCacheFile(Speech::SpeechPluginBridge::CacheFolder(), reported);
    if (!source) {
        Engine::Debug::LogWarning("[Assistant] the synthesised file is not a file in the app's cache folder");
        return nullptr;
    }
    auto folder = source->parent_path();
    auto copy = folder / (std::to_string(index++) + "_" + source->filename().string());
    // Overwriting is needed because numbering restarts with each run and an old copy may have the
    // same name. A failed copy throws and ends in SynthesizeSpeechAsync as a logged exception and
    // null.
    std::filesystem::copy_file(*source, copy, std::filesystem::copy_options::overwrite_existing);
    std::error_code ignored;
    std::filesystem::remove(*source, ignored);
    auto kept = std::make_shared<const SynthesizedSpeech>(copy);
    // Registered before it is returned: Add sweeps this folder, and an unregistered numbered copy
    // would be deleted there.
    KeptSpeechFiles::Shared().Add(kept, _limits.maxKeptFiles);
    return kept;
}

// Finishes once the request is handed over, not when the speech has ended.
Async::Task<> TextToSpeech::StartSpeakAsync(std::string message) {
    Engine::Debug::Log("start speak " + Speech::SpokenTextForLog(message));
    StartSpeak(message);
    co_return;
}

void TextToSpeech::StartSpeak(const std::string& message) {
    if (_plugin) Speech::Call(*_plugin, "OpenTextToSpeed", message);
}

void TextToSpeech::StopSpeak() {
    if (_plugin) Speech::Call(*_plugin, "StopTextToSpeed");
}

void TextToSpeech::onSettingResult(const std::string& text) {
    int result = Speech::ParseInteger(text);
    if (result == LANG_MISSING_DATA || result == LANG_NOT_SUPPORTED)
        Engine::Debug::Log("This Language is not supported");
    else
        Engine::Debug::Log("This Language valid");
}

void TextToSpeech::onSynthesizeSpeech(const std::string& text) {
    Engine::Debug::Log("[Assistant] On sinthised speech " + text);
    onSynthesizedSpeechCallback.Invoke(text);
}

// onDone and onStop feed the same callback, with true and false, so an attempt hears how it ended
// from one place.
void TextToSpeech::onDone(const std::string& text) {
    Engine::Debug::Log("[Assistant] onDone " + text);
    onDoneCallback.Invoke(true);
}

void TextToSpeech::onStop(const std::string& text) {
    Engine::Debug::Log("[Assistant] onStop " + text);
    onDoneCallback.Invoke(false);
}

void TextToSpeech::onStart(const std::string& text) {
    Engine::Debug::Log("On (cb) Start " + text);
    onStartCallBack.Invoke();
}

void TextToSpeech::onSpeechRange(const std::string& text) {
    // An empty range is dropped, so listeners need not handle it.
    if (!text.empty()) onSpeakRangeCallback.Invoke(text);
}

// Just logged: an error message does not end an attempt. That takes a path with onDone or onStop,
// or the deadline.
void TextToSpeech::onError(const std::string& text) {
    Engine::Debug::Log("[Assistant] On error " + text);
}

void TextToSpeech::onMessage(const std::string& text) {
    Engine::Debug::Log("[Assistant] message " + text);
}

// The strings must match the names the plugin sends. An unknown name is ignored without a log
// line.
void TextToSpeech::OnPluginMessage(std::string_view method, const std::string& text) {
    using Handler = void (TextToSpeech::*)(const std::string&);
    static const std::unordered_map<std::string_view, Handler> kHandlers = {
        {"onSettingResult", &TextToSpeech::onSettingResult},
        {"onSynthesizeSpeech", &TextToSpeech::onSynthesizeSpeech},
        {"onDone", &TextToSpeech::onDone},
        {"onStop", &TextToSpeech::onStop},
        {"onStart", &TextToSpeech::onStart},
        {"onSpeechRange", &TextToSpeech::onSpeechRange},
        {"onError", &TextToSpeech::onError},
        {"onMessage", &TextToSpeech::onMessage},
    };
    if (auto found = kHandlers.find(method); found != kHandlers.end()) (this->*found->second)(text);
}

}  // namespace Services::TextSpeech
