/*
 * Turns named plugin calls into speech recognition with PocketSphinx and synthesis with eSpeak NG,
 * and answers them with messages posted to two named objects. Each recording runs on a listening
 * thread of its own, which StopListening ends and joins. Synthesis jobs queue up for a single
 * worker thread that lives as long as the plugin. _recognitionLock covers the model and the thread
 * handle, while _synthesisLock covers the voice, the job queue and the closing and busy flags.
 */
#include "speech/desktop_speech_plugin.h"

#include <chrono>
#include <system_error>

#include "engine/exceptions.h"
#include "engine/storage/owner_only.h"

namespace Speech {
namespace {

constexpr std::string_view kRecognizer = "SpeechToText";
constexpr std::string_view kSynthesizer = "TextToSpeech";
constexpr auto kListenEvery = std::chrono::milliseconds(20);

void ToRecognizer(std::string method, std::string text = {}) {
    SendPluginMessage(std::string(kRecognizer), std::move(method), std::move(text));
}

void ToSynthesizer(std::string method, std::string text = {}) {
    SendPluginMessage(std::string(kSynthesizer), std::move(method), std::move(text));
}

// Copies out the argument at the index if it is there and holds exactly T. A value of another type
// is not converted but counts as missing, so the caller's value_or default applies.
template <class T>
std::optional<T> Argument(std::span<const PluginArgument> arguments, std::size_t index) {
    if (index >= arguments.size()) return std::nullopt;
    if (auto* value = std::get_if<T>(&arguments[index])) return *value;
    return std::nullopt;
}

// Records at the decoder's own rate, so the samples can be fed to it without resampling.
std::unique_ptr<Engine::Audio::ICaptureDevice> OpenDefaultMicrophone() {
    return Engine::Audio::OpenSdlCaptureDevice("", PocketSphinxDecoder::kSampleRate);
}

}  // namespace

DesktopSpeechPlugin::DesktopSpeechPlugin(DesktopSpeechOptions options) : _options(std::move(options)) {
    if (!_options.openMicrophone) _options.openMicrophone = OpenDefaultMicrophone;
    _voice = ESpeakVoiceFor("en-US", 1.0f, 1.0f);
    // Started last, because the worker uses the members set above. If the voice lookup throws,
    // there is no running thread to join yet.
    _synthesis = std::thread([this] { RunSynthesis(); });
}

// Drops a recording without a result, then lets the worker finish the job in hand; jobs still
// queued are not run. Both threads have to be joined before the members they use go away.
DesktopSpeechPlugin::~DesktopSpeechPlugin() {
    StopListening(false);
    {
        // Set under the lock, so the worker cannot miss the wake-up between testing _closing and
        // going to sleep.
        std::lock_guard guard(_synthesisLock);
        _closing = true;
    }
    _synthesisChanged.notify_all();
    _synthesis.join();
}

void DesktopSpeechPlugin::CallStatic(std::string_view method, std::span<const PluginArgument> arguments) {
    if (method == "SettingSpeechToText") {
        SetRecognitionCulture(Argument<std::string>(arguments, 0).value_or(""));
    } else if (method == "StartRecording") {
        StartListening();
    } else if (method == "StopRecording") {
        StopListening(true);
    } else if (method == "SettingTextToSpeed") {
        SetSynthesisVoice(Argument<std::string>(arguments, 0).value_or(""),
                          Argument<float>(arguments, 1).value_or(1),
                          Argument<float>(arguments, 2).value_or(1));
    } else if (method == "OnSynthesizeSpeech") {
        Synthesize(Argument<std::string>(arguments, 0).value_or(""));
    } else if (method == "OpenTextToSpeed" || method == "StopTextToSpeed") {
        ToSynthesizer("onMessage", "speaking aloud is not available on the desktop");
    } else {
        ToSynthesizer("onError", "unknown call " + std::string(method));
    }
}

// Answers with the same onResults message that heard speech gives. The listener is joined first,
// so it can post nothing after the typed line.
void DesktopSpeechPlugin::DeliverTypedLine(std::string text) {
    StopListening(false);
    ToRecognizer("onResults", std::move(text));
}

void DesktopSpeechPlugin::SetRecognitionCulture(std::string culture) {
    // Has to come before the lock below, which StopListening takes itself. It also ends the thread
    // that uses _decoder without a lock, so the reset further down cannot pull the decoder from
    // under it.
    StopListening(false);
    auto model = RecognitionModelFor(culture, _options.recognitionModels);
    std::lock_guard guard(_recognitionLock);
    if (!model) ToRecognizer("onErrorMessage", "no recognition model for the language " + culture);
    // A decoder is kept while the acoustic model stays the same: going from "en-US" to "en-GB"
    // finds the same folder and saves loading it again.
    if (model && _model && model->acousticModel != _model->acousticModel) _decoder.reset();
    _model = std::move(model);
    _recognitionCulture = std::move(culture);
}

void DesktopSpeechPlugin::StartListening() {
    // An earlier listener must be joined even if it ended by itself, since assigning to a
    // std::thread that is still joinable terminates the process.
    StopListening(false);
    std::lock_guard guard(_recognitionLock);
    if (!_model) {
        // Typed lines still work; the child is told that listening does not.
        ToRecognizer("onError", std::to_string(RecognitionErrors::Client));
        return;
    }
    // Cleared before the thread starts; a stop left over from the last recording would end the new
    // one at once.
    _stopListening = false;
    _deliverOnStop = false;
    // The thread gets its own copy of the model, so it need not read _model under the lock.
    _listening = std::thread([this, model = _model] { Listen(model); });
}

void DesktopSpeechPlugin::StopListening(bool deliverResult) {
    std::thread listening;
    {
        std::lock_guard guard(_recognitionLock);
        // Taking the handle out under the lock lets one caller join it; a second caller finds
        // nothing joinable and returns. The join itself then runs without the lock.
        listening = std::move(_listening);
    }
    if (!listening.joinable()) return;
    // Set before the stop flag, because Listen reads it after it has seen the stop.
    _deliverOnStop = deliverResult;
    _stopListening = true;
    listening.join();
}

// Body of the listening thread. A microphone that does not open or a decoder that does not load is
// reported as a message with an error code, as an exception leaving the thread would terminate the
// process.
void DesktopSpeechPlugin::Listen(std::optional<RecognitionModel> model) {
    std::unique_ptr<Engine::Microphone> microphone;
    try {
        microphone = std::make_unique<Engine::Microphone>(_options.openMicrophone());
    } catch (const std::exception& error) {
        ToRecognizer("onErrorMessage", std::string("[Speech] no microphone: ") + error.what());
        ToRecognizer("onError", std::to_string(RecognitionErrors::Audio));
        return;
    }
    try {
        if (!_decoder) _decoder = std::make_unique<PocketSphinxDecoder>(*model);
    } catch (const std::exception& error) {
        ToRecognizer("onErrorMessage", std::string("[Speech] ") + error.what());
        ToRecognizer("onError", std::to_string(RecognitionErrors::Client));
        return;
    }
    ListeningSession session(*_decoder, _options.listening);
    ToRecognizer("onReadyForSpeech");
    auto lastSound = std::chrono::steady_clock::now();
    auto deliver = [](const std::vector<RecognitionMessage>& messages) {
        for (const auto& message : messages) ToRecognizer(message.method, message.text);
    };
    while (!_stopListening && !session.Finished()) {
        // Read before the call below empties the microphone. Any samples count as a sign of life
        // here, silent ones too; silence itself is timed by the session.
        std::size_t before = microphone->Available();
        deliver(Speech::Listen(*microphone, session));
        auto now = std::chrono::steady_clock::now();
        if (before > 0) lastSound = now;
        // A device that delivers nothing at all never lets the audio-driven limit run.
        if (!session.Finished() &&
            now - lastSound > std::chrono::duration<double>(_options.listening.noSpeechSeconds)) {
            ToRecognizer("onError", std::to_string(RecognitionErrors::SpeechTimeout));
            // The session's destructor ends the open utterance, so the decoder can be used for the
            // next recording.
            return;
        }
        std::this_thread::sleep_for(kListenEvery);
    }
    // A stop without delivery sends nothing more and leaves the utterance to the session's
    // destructor.
    if (!session.Finished() && _deliverOnStop) deliver(session.Finish());
}

void DesktopSpeechPlugin::SetSynthesisVoice(const std::string& culture, float pitch, float rate) {
    // Looked up outside _synthesisLock, since it may wait for eSpeak NG to finish speaking another
    // text.
    auto voice = ESpeakVoiceFor(culture, pitch, rate);
    {
        std::lock_guard guard(_synthesisLock);
        // A language eSpeak NG lacks keeps the voice there was.
        if (voice) _voice = voice;
    }
    ToSynthesizer("onSettingResult", voice ? "0" : "-2");
}

// Queues the text and returns at once. The file number is taken under the lock, so two calls get
// different names, such as speech-3.wav and speech-4.wav.
void DesktopSpeechPlugin::Synthesize(std::string text) {
    std::lock_guard guard(_synthesisLock);
    auto file = _options.cacheFolder / "speech" / ("speech-" + std::to_string(_fileNumber++) + ".wav");
    _synthesisJobs.push_back([this, text = std::move(text), file = std::move(file)] {
        std::optional<ESpeakVoice> voice;
        {
            // The job runs with the lock released, so it takes it again. The voice is read now and
            // not when queued: a voice set in between applies to this text too.
            std::lock_guard guard(_synthesisLock);
            voice = _voice;
        }
        try {
            if (!voice) throw System::Exception("eSpeak NG has no voice");
            Engine::Storage::PrepareOwnerOnlyFolder(_options.cacheFolder);
            Engine::Storage::PrepareOwnerOnlyFolder(file.parent_path());
            SpeakToWav(text, *voice, file);
            ToSynthesizer("onSynthesizeSpeech", file.string());
            ToSynthesizer("onDone");
        } catch (const std::exception& error) {
            ToSynthesizer("onError", error.what());
            // The path goes out after a failure as well; the closing onStop in place of onDone
            // tells the two endings apart.
            ToSynthesizer("onSynthesizeSpeech", file.string());
            ToSynthesizer("onStop");
        }
    });
    _synthesisChanged.notify_all();
}

void DesktopSpeechPlugin::RunSynthesis() {
    std::unique_lock lock(_synthesisLock);
    while (true) {
        _synthesisChanged.wait(lock, [this] { return _closing || !_synthesisJobs.empty(); });
        // Tested before the queue is touched, so closing wins over waiting jobs.
        if (_closing) return;
        auto job = std::move(_synthesisJobs.front());
        _synthesisJobs.pop_front();
        // Set in the same locked step as the pop, so WaitForSynthesis never sees an empty queue
        // and an idle worker while a job is in hand.
        _synthesisBusy = true;
        lock.unlock();
        job();
        lock.lock();
        _synthesisBusy = false;
        _synthesisChanged.notify_all();
    }
}

// Returns once the queue is empty and no job runs, or on closing. The jobs' messages are posted by
// then but not necessarily delivered. Calling it from within a job would wait forever.
void DesktopSpeechPlugin::WaitForSynthesis() {
    std::unique_lock lock(_synthesisLock);
    _synthesisChanged.wait(lock, [this] { return _closing || (_synthesisJobs.empty() && !_synthesisBusy); });
}

}  // namespace Speech
