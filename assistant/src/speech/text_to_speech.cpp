#include "assistant/speech/text_to_speech.h"

#include <system_error>
#include <unordered_map>

#include "engine/log.h"
#include "engine/objects/game_object.h"
#include "engine/objects/scene_registry.h"
#include "speech/plugin_text.h"
#include "speech/spoken_text.h"

namespace Services::TextSpeech {

Engine::Ref<TextToSpeech> TextToSpeech::_instance;
bool TextToSpeech::isProcessing = false;
int TextToSpeech::index = 0;
std::mutex TextToSpeech::lockProcessing;

SynthesizedSpeech::~SynthesizedSpeech() {
    std::error_code ignored;
    std::filesystem::remove(_path, ignored);
}

TextToSpeech& TextToSpeech::Instance() {
    if (!_instance) {
        auto object = Engine::GameObject::Create(std::string(ObjectName));
        Engine::SceneRegistry::RequireCurrent().DontDestroyOnLoad(*object);
        _instance = object->AddComponent<TextToSpeech>();
        _instance->_plugin = Speech::SpeechPluginBridge::Open();
    }
    return *_instance;
}

void TextToSpeech::Awake() {
    _instance = this;
}

void TextToSpeech::OnDestroy() {
    _plugin.reset();
    if (_instance.Identity() == this) _instance.Reset();
}

void TextToSpeech::Setting(const std::string& language, float newPitch, float newRate) {
    pitch = newPitch;
    rate = newRate;
    if (_plugin) Speech::Call(*_plugin, "SettingTextToSpeed", language, pitch, rate);
}

void TextToSpeech::SynthesizeSpeech(const std::string& message) {
    if (_plugin) Speech::Call(*_plugin, "OnSynthesizeSpeech", message);
}

Async::Task<std::shared_ptr<const SynthesizedSpeech>> TextToSpeech::SynthesizeSpeechAsync(
    std::string message) {
    (void)message;
    co_return nullptr;
}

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
    if (!text.empty()) onSpeakRangeCallback.Invoke(text);
}

void TextToSpeech::onError(const std::string& text) {
    Engine::Debug::Log("[Assistant] On error " + text);
}

void TextToSpeech::onMessage(const std::string& text) {
    Engine::Debug::Log("[Assistant] message " + text);
}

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
