#pragma once
// The app's side of the device's speech synthesiser: turns a reply's text into a WAV file in the
// app's cache folder through the speech plugin, one request at a time, up to three attempts each.
// The component sits on the persistent object "TextToSpeech", which the plugin's messages address.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "async/task.h"
#include "engine/listener_list.h"
#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "speech/speech_plugin.h"

namespace Services::TextSpeech {

// A WAV file the synthesiser made, under the app's cache folder; deleted when the last holder
// lets go of it.
class SynthesizedSpeech {
  public:
    explicit SynthesizedSpeech(std::filesystem::path path) : _path(std::move(path)) {}
    ~SynthesizedSpeech();
    SynthesizedSpeech(const SynthesizedSpeech&) = delete;
    SynthesizedSpeech& operator=(const SynthesizedSpeech&) = delete;

    const std::filesystem::path& Path() const noexcept { return _path; }

  private:
    std::filesystem::path _path;
};

// Bounds that keep a silent plugin or a long session from hurting later requests.
struct SynthesisLimits {
    // Real seconds an attempt waits for the file and for "done" or "stop".
    double answerTimeoutSeconds = 20.0;
    // Files of earlier requests kept in the speech folder at most; the oldest go first.
    std::size_t maxKeptFiles = 16;
};

class TextToSpeech final : public Engine::Behaviour, public Speech::IPluginMessageReceiver {
  public:
    static constexpr std::string_view ObjectName = "TextToSpeech";

    static constexpr int LANG_AVAILABLE = 0;
    static constexpr int LANG_MISSING_DATA = -1;
    static constexpr int LANG_NOT_SUPPORTED = -2;

    // Creates the persistent object and opens the plugin on first use (again after the object was
    // destroyed). Needs the current scene registry.
    static TextToSpeech& Instance();

    void Setting(const std::string& language, float pitch, float rate);
    void SynthesizeSpeech(const std::string& message);
    // The file that holds the spoken text, or null when the synthesis failed (every attempt ended
    // in "stop", no answer came in time, the path was not a file in the app's cache folder).
    Async::Task<std::shared_ptr<const SynthesizedSpeech>> SynthesizeSpeechAsync(std::string message);

    Async::Task<> StartSpeakAsync(std::string message);
    void StartSpeak(const std::string& message);
    void StopSpeak();

    void SetLimits(SynthesisLimits limits) { _limits = limits; }
    // What instances made from now on start with (the deployment's settings).
    static void SetDefaultLimits(SynthesisLimits limits) { _defaultLimits = limits; }
    const SynthesisLimits& Limits() const noexcept { return _limits; }

    float Pitch() const noexcept { return pitch; }
    float Rate() const noexcept { return rate; }

    Engine::ListenerList<void()> onStartCallBack;
    Engine::ListenerList<void(bool)> onDoneCallback;
    Engine::ListenerList<void(std::string)> onSynthesizedSpeechCallback;
    Engine::ListenerList<void(std::string)> onSpeakRangeCallback;

    // The plugin's messages.
    // Throws System::FormatException for a text that is no integer.
    void onSettingResult(const std::string& text);
    void onSynthesizeSpeech(const std::string& text);
    void onDone(const std::string& text);
    void onStop(const std::string& text);
    void onStart(const std::string& text);
    void onSpeechRange(const std::string& text);
    void onError(const std::string& text);
    void onMessage(const std::string& text);

    void OnPluginMessage(std::string_view method, const std::string& text) override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    // Copies the reported file to a name of its own beside it and lets go of the original.
    std::shared_ptr<const SynthesizedSpeech> KeepSynthesizedFile(const std::string& reported);

    static Engine::Ref<TextToSpeech> _instance;
    static inline SynthesisLimits _defaultLimits{};
    static bool isProcessing;
    static int index;
    static std::mutex lockProcessing;

    std::shared_ptr<Speech::ISpeechPlugin> _plugin;
    float pitch = 1.0f;
    float rate = 1.0f;
    SynthesisLimits _limits = _defaultLimits;
};

}  // namespace Services::TextSpeech
