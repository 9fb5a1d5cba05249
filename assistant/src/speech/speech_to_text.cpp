/*
 * Connects the app with the speech recognition plugin in both directions. Commands such as
 * StartRecording are forwarded to the plugin when one is open, and the plugin's messages come back
 * through OnPluginMessage, which picks a handler by name. The handlers log what arrived, parse it
 * where needed and pass most of it to the public callbacks. One shared instance on a persistent
 * object carries all this; Instance makes it on demand and OnDestroy lets go of it.
 */
#include "assistant/speech/speech_to_text.h"

#include <charconv>
#include <unordered_map>

#include "async/waits.h"
#include "engine/exceptions.h"
#include "engine/log.h"
#include "persistent_instance.h"
#include "speech/plugin_text.h"
#include "speech/spoken_text.h"

namespace Services::TextSpeech {

Engine::Ref<SpeechToText> SpeechToText::_instance;

// The plugin is opened just when the instance was made by this call; later calls return the
// existing one.
SpeechToText& SpeechToText::Instance() {
    if (EnsurePersistentInstance(_instance, ObjectName))
        _instance->_plugin = Speech::SpeechPluginBridge::Open();
    return *_instance;
}

void SpeechToText::Awake() {
    _instance = this;
}

void SpeechToText::OnDestroy() {
    _plugin.reset();
    // Clears the shared reference only while it still points here, so the late end of an older
    // object cannot drop a newer instance.
    if (_instance.Identity() == this) _instance.Reset();
}

// Without an open plugin this does nothing, as with the start and stop commands below, which then
// only write their log lines.
void SpeechToText::Setting(const std::string& language) {
    if (_plugin) Speech::Call(*_plugin, "SettingSpeechToText", language);
}

void SpeechToText::StartRecording(const std::string&) {
    Engine::Debug::Log("start recording");
    if (_plugin) Speech::Call(*_plugin, "StartRecording");
    Engine::Debug::Log("start recording android");
}

void SpeechToText::StopRecording() {
    Engine::Debug::Log("[Assistant] stop recording");
    if (_plugin) Speech::Call(*_plugin, "StopRecording");
    Engine::Debug::Log("stop recording android");
}

Async::Task<bool> SpeechToText::RequestPermissionStatusAsync() {
    co_return true;
}

bool SpeechToText::CheckPermissionStatus() {
    return true;
}

// Codes without a case of their own get the general request to try again, so the caller always has
// a text to show.
std::string SpeechToText::getErrorText(int errorCode) {
    switch (errorCode) {
        case ERROR_NETWORK_TIMEOUT:
            return "Network timeout";
        case ERROR_NETWORK:
            return "Network error";
        case ERROR_AUDIO:
            return "Audio recording error";
        case ERROR_SERVER:
            return "error from server";
        case ERROR_CLIENT:
            return "Client side error";
        case ERROR_SPEECH_TIMEOUT:
            return "No speech input";
        case ERROR_NO_MATCH:
            return "No match";
        case ERROR_RECOGNIZER_BUSY:
            return "RecognitionService busy";
        case ERROR_INSUFFICIENT_PERMISSIONS:
            return "Insufficient permissions";
        default:
            return "Didn't understand, please try again.";
    }
}

Async::Task<> SpeechToText::StartRecordingEditor() {
    // The strong reference keeps this object valid across the waits, and the token ends them when
    // the object is destroyed.
    auto self = Engine::StrongRef(this);
    auto token = DestroyCancellationToken();
    co_await Async::DelaySeconds(2.0, false, Async::PlayerLoopTiming::Update, token);
    static constexpr std::string_view kWords[] = {"Привет", "мубли!"};
    std::string partial;
    for (auto word : kWords) {
        partial.append(word).append(" ");
        onPartialResults(partial);
        co_await Async::DelaySeconds(0.05, false, Async::PlayerLoopTiming::Update, token);
    }
}

void SpeechToText::onReadyForSpeech(const std::string& text) {
    Engine::Debug::Log(text);
    onReadyForSpeechCallback.Invoke(text);
}

// The text goes to the log alone; the callback carries no argument.
void SpeechToText::onBeginningOfSpeech(const std::string& text) {
    Engine::Debug::Log(text);
    onBeginningOfSpeechCallback.Invoke();
}

void SpeechToText::onRmsChanged(const std::string& text) {
    Engine::Debug::Log(text);
    // A level that does not parse as a number is logged but not passed on, so listeners never get
    // a made-up value.
    if (auto value = Speech::ParseDecimal(text)) onRmsChangedCallback.Invoke(*value);
}

void SpeechToText::onPartialResults(const std::string& text) {
    // What the user said is logged through SpokenTextForLog, here and in onResults, while the
    // callback gets the text unchanged. Keep it so in new log lines.
    Engine::Debug::Log("[Assistant] on partial result " + Speech::SpokenTextForLog(text));
    onPartialResultsCallback.Invoke(text);
}

void SpeechToText::onEndOfSpeech(const std::string& text) {
    Engine::Debug::Log("[Assistant] on end of speech " + text);
    onEndOfSpeechCallback.Invoke();
}

void SpeechToText::onResults(const std::string& text) {
    Engine::Debug::Log("[Assistant] On Results (in) " + Speech::SpokenTextForLog(text) + " ");
    // With nobody listening, the result ends here after its first log line.
    if (onResultCallback.Empty()) return;
    Engine::Debug::Log("on result " + Speech::SpokenTextForLog(text));
    onResultCallback.Invoke(text);
}

// The plugin sends the code as text. Listeners get both the readable message and the number, so
// they can react to the code without comparing texts.
void SpeechToText::onError(const std::string& text) {
    Engine::Debug::Log(text);
    int code = Speech::ParseInteger(text);
    auto errorText = getErrorText(code);
    Engine::Debug::Log(errorText);
    onErrorCallback.Invoke(errorText, code);
}

// Messages of this kind, like those of onErrorMessage, are logged and reach no callback.
void SpeechToText::onMessage(const std::string& text) {
    Engine::Debug::Log("[Assistant] message " + text);
}

void SpeechToText::onErrorMessage(const std::string& text) {
    Engine::Debug::Log(text);
}

// Exactly "true" counts as granted; "True", "1" or an empty text all mean false.
// onCheckPermissionStatus reads its text the same way.
void SpeechToText::onRequestPermissionStatus(const std::string& text) {
    onRequestPermissionStatusCallback.Invoke(text == "true");
}

void SpeechToText::onCheckPermissionStatus(const std::string& text) {
    onCheckPermissionStatusCallback.Invoke(text == "true");
}

// The names are those the plugin sends, so renaming a handler must leave its string as it is. A
// name not in the table is ignored without a log line.
void SpeechToText::OnPluginMessage(std::string_view method, const std::string& text) {
    using Handler = void (SpeechToText::*)(const std::string&);
    // Built once, on the first message. The string_view keys stay valid because they point at
    // literals.
    static const std::unordered_map<std::string_view, Handler> kHandlers = {
        {"onReadyForSpeech", &SpeechToText::onReadyForSpeech},
        {"onBeginningOfSpeech", &SpeechToText::onBeginningOfSpeech},
        {"onRmsChanged", &SpeechToText::onRmsChanged},
        {"onPartialResults", &SpeechToText::onPartialResults},
        {"onEndOfSpeech", &SpeechToText::onEndOfSpeech},
        {"onResults", &SpeechToText::onResults},
        {"onError", &SpeechToText::onError},
        {"onMessage", &SpeechToText::onMessage},
        {"onErrorMessage", &SpeechToText::onErrorMessage},
        {"onRequestPermissionStatus", &SpeechToText::onRequestPermissionStatus},
        {"onCheckPermissionStatus", &SpeechToText::onCheckPermissionStatus},
    };
    if (auto found = kHandlers.find(method); found != kHandlers.end()) (this->*found->second)(text);
}

}  // namespace Services::TextSpeech
