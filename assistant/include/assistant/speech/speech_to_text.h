#pragma once
// The app's side of the device's speech recogniser: starts and stops listening and turns the
// speech plugin's messages (partial text, the final text, errors) into listener calls. The
// component sits on the persistent object "SpeechToText", which the plugin's messages address.
#include <memory>
#include <string>
#include <string_view>

#include "async/task.h"
#include "engine/listener_list.h"
#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "speech/speech_plugin.h"

namespace Services::TextSpeech {

class SpeechToText final : public Engine::Behaviour, public Speech::IPluginMessageReceiver {
  public:
    static constexpr std::string_view ObjectName = "SpeechToText";

    static constexpr int ERROR_NETWORK_TIMEOUT = 1;
    static constexpr int ERROR_NETWORK = 2;
    static constexpr int ERROR_AUDIO = 3;
    static constexpr int ERROR_SERVER = 4;
    static constexpr int ERROR_CLIENT = 5;
    static constexpr int ERROR_SPEECH_TIMEOUT = 6;
    static constexpr int ERROR_NO_MATCH = 7;
    static constexpr int ERROR_RECOGNIZER_BUSY = 8;
    static constexpr int ERROR_INSUFFICIENT_PERMISSIONS = 9;

    // Creates the persistent object and opens the plugin on first use (again after the object was
    // destroyed). Needs the current scene registry.
    static SpeechToText& Instance();

    void Setting(const std::string& language);
    // `message` is not used.
    void StartRecording(const std::string& message = {});
    void StopRecording();
    Async::Task<bool> RequestPermissionStatusAsync();
    bool CheckPermissionStatus();
    static std::string getErrorText(int errorCode);

    // Development runs without a recogniser: delivers the words of a greeting as growing partial
    // text, one word every 0.05 s after 2 s. No final result follows.
    Async::Task<> StartRecordingEditor();

    Engine::ListenerList<void(std::string)> onResultCallback;
    Engine::ListenerList<void(bool)> onRequestPermissionStatusCallback;
    Engine::ListenerList<void(bool)> onCheckPermissionStatusCallback;
    Engine::ListenerList<void(std::string)> onPartialResultsCallback;
    Engine::ListenerList<void(std::string, int)> onErrorCallback;
    Engine::ListenerList<void()> onEndOfSpeechCallback;
    Engine::ListenerList<void(std::string)> onReadyForSpeechCallback;
    Engine::ListenerList<void(float)> onRmsChangedCallback;
    Engine::ListenerList<void()> onBeginningOfSpeechCallback;

    // The plugin's messages.
    void onReadyForSpeech(const std::string& text);
    void onBeginningOfSpeech(const std::string& text);
    void onRmsChanged(const std::string& text);
    void onPartialResults(const std::string& text);
    void onEndOfSpeech(const std::string& text);
    void onResults(const std::string& text);
    // Throws System::FormatException for a text that is no integer; no listener is called then.
    void onError(const std::string& text);
    void onMessage(const std::string& text);
    void onErrorMessage(const std::string& text);
    void onRequestPermissionStatus(const std::string& text);
    void onCheckPermissionStatus(const std::string& text);

    void OnPluginMessage(std::string_view method, const std::string& text) override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    static Engine::Ref<SpeechToText> _instance;
    std::shared_ptr<Speech::ISpeechPlugin> _plugin;
};

}  // namespace Services::TextSpeech
