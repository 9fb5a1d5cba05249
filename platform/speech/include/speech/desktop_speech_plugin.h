#pragma once
// The speech plugin of the desktop program: PocketSphinx on the microphone for recognition, eSpeak
// NG into WAV files in the app's cache folder for synthesis, each on a thread of its own. A typed
// line can stand in for the microphone. Messages reach the app on the main thread.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/audio/microphone.h"
#include "speech/espeak_synthesizer.h"
#include "speech/pocketsphinx_recognizer.h"
#include "speech/speech_plugin.h"

namespace Speech {

struct DesktopSpeechOptions {
    // Synthesised files go to its "speech" folder.
    std::filesystem::path cacheFolder;
    std::filesystem::path recognitionModels = kPocketSphinxModels;
    // Opens the microphone at the recogniser's rate; the default device through SDL2 when unset.
    // Throwing means there is none.
    std::function<std::unique_ptr<Engine::Audio::ICaptureDevice>()> openMicrophone;
    ListeningLimits listening;
};

class DesktopSpeechPlugin final : public ISpeechPlugin {
  public:
    explicit DesktopSpeechPlugin(DesktopSpeechOptions options);
    ~DesktopSpeechPlugin() override;
    DesktopSpeechPlugin(const DesktopSpeechPlugin&) = delete;
    DesktopSpeechPlugin& operator=(const DesktopSpeechPlugin&) = delete;

    void CallStatic(std::string_view method, std::span<const PluginArgument> arguments) override;

    // What the child would have said: ends any listening and arrives as the final result.
    void DeliverTypedLine(std::string text);

    // Waits until the queued syntheses have been written and their messages sent.
    void WaitForSynthesis();

  private:
    void SetRecognitionCulture(std::string culture);
    void StartListening();
    void StopListening(bool deliverResult);
    void Listen(std::optional<RecognitionModel> model);
    void SetSynthesisVoice(const std::string& culture, float pitch, float rate);
    void Synthesize(std::string text);
    void RunSynthesis();

    DesktopSpeechOptions _options;

    std::mutex _recognitionLock;
    std::optional<RecognitionModel> _model;
    std::string _recognitionCulture;
    std::unique_ptr<PocketSphinxDecoder> _decoder;  // used only by the listening thread
    std::thread _listening;
    std::atomic<bool> _stopListening{false};
    std::atomic<bool> _deliverOnStop{false};

    std::mutex _synthesisLock;
    std::condition_variable _synthesisChanged;
    std::deque<std::function<void()>> _synthesisJobs;
    bool _synthesisBusy = false;
    bool _closing = false;
    std::optional<ESpeakVoice> _voice;
    int _fileNumber = 0;
    std::thread _synthesis;
};

}  // namespace Speech
