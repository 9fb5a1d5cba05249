#include "app/headless_runner.h"

#include <csignal>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/composition/app_host.h"
#include "app/composition/platform_services.h"
#include "app/frame_output.h"
#include "app/speech/typed_speech_line.h"
#include "assistant/speech/synthesis_settings.h"
#include "engine/application.h"
#include "engine/audio/audio_engine.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/net/web_request.h"
#include "engine/player_loop.h"
#include "engine/storage/environment.h"
#include "engine/time.h"
#include "speech/desktop_speech_plugin.h"

namespace App {

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) {
    stopRequested = 1;
}

std::vector<std::string> PathArguments(const Options& options) {
    std::vector<std::string> args;
    if (options.dataDir) args.insert(args.end(), {"--data-dir", *options.dataDir});
    if (options.configDir) args.insert(args.end(), {"--config-dir", *options.configDir});
    return args;
}

// As a phone app leaves: it loses focus, which saves the profile and starts its upload, and then
// quits. The upload may finish within a bound; the device copy is written either way. After a
// failed start-up it only quits: a profile that may never have been loaded is not saved over the
// stored one.
void Leave(Engine::PlayerLoop& loop, bool save) {
    if (save) {
        constexpr double kUploadBound = 3.0;
        Engine::Application::SetFocus(false);
        const double until = Engine::Time::RealtimeSinceStartup() + kUploadBound;
        int frames = 0;
        loop.Run([&] {
            return ++frames <= 2 ||
                   (Engine::Net::ActiveRequestCount() > 0 && Engine::Time::RealtimeSinceStartup() < until);
        });
    }
    Engine::Application::Quit();
    int frames = 0;
    loop.Run([&] { return ++frames <= 1; });
}

}  // namespace

bool HeadlessRunWatch::KeepRunning() {
    if (!_started && !_failed && _app.IsMainStateApplied()) {
        _started = true;
        Engine::Debug::Log("[App] main state applied after " +
                           std::to_string(Engine::Time::RealtimeSinceStartup()) + " s");
    }
    if (!_started && !_failed) {
        if (auto cause = _app.StartUpFailureCause()) {
            _failed = true;
            Engine::Debug::LogError(_exitAfterStart ? "[App] Leaving, the start-up failed: " + *cause
                                                    : "[App] The start-up failed; the app shows its failure "
                                                      "alert until it is closed: " +
                                                          *cause);
        }
    }
    return !(_exitAfterStart && (_started || _failed));
}

int RunStartedApp(Engine::PlayerLoop& loop, AppHost& app, FrameOutput& output, const Options& options) {
    int exitCode = 0;
    HeadlessRunWatch watch(app, options.exitAfterStart);
    bool shot = false;
    // Checked before each frame: the one before has been drawn.
    auto screenshotDue = [&] {
        if (!options.screenshot || loop.State().frameCount == 0 ||
            loop.State().unscaledTime < options.screenshotAfter)
            return false;
        shot = output.WriteScreenshot(*options.screenshot);
        if (!shot) exitCode = 1;
        return true;
    };
    loop.Run([&] {
        return stopRequested == 0 && !output.CloseRequested() && watch.KeepRunning() && !screenshotDue();
    });
    if (output.CloseRequested()) Engine::Debug::Log("[App] The window was closed");
    if (exitCode == 0 && !shot) exitCode = watch.ExitCode();
    Leave(loop, !watch.StartUpFailed());
    app.Stop();
    output.Detach();
    return exitCode;
}

int Run(const Options& options) {
    stopRequested = 0;
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);

    auto paths = Engine::AppPaths::Resolve(PathArguments(options), Engine::ProcessEnvironment());
    auto settings = Engine::AppSettings::Load(paths.SettingsFile());
    Engine::PlayerLoop loop(std::make_shared<Engine::RealClock>());
    FrameOutput output(options);
    // Sound where there is a window to go with it; a run without one mixes into the null device.
    Engine::Audio::AudioEngine audio(loop, output.HasWindow()
                                               ? Engine::Audio::OpenAudioOutputOrNull()
                                               : std::make_unique<Engine::Audio::NullAudioDevice>());
    Engine::Debug::Log("[App] Sound: " + audio.Device().Description());
    // The device's recogniser and synthesiser; their files live in the data folder's cache.
    auto speechCache = paths.DataFolder() / "cache";
    Speech::DesktopSpeechOptions speechOptions;
    speechOptions.cacheFolder = speechCache;
    auto speech = std::make_shared<Speech::DesktopSpeechPlugin>(std::move(speechOptions));
    Speech::SpeechPluginBridge::Scope speechInstalled(speech, speechCache);
    Services::TextSpeech::TextToSpeech::SetDefaultLimits(
        Services::TextSpeech::SynthesisLimitsFromSettings(settings));
    int exitCode = 0;
    {
        AppHost app(loop, DesktopPlatform(paths, settings, DefaultConfigsFolder()),
                    output.HasWindow() ? output.Input() : nullptr);
        output.Attach(loop);
        app.Start();
        // Typing stands in for speaking, so the app can be used without a microphone.
        if (output.HasWindow())
            TypedSpeechLine::Create(
                [speech](std::string said) { speech->DeliverTypedLine(std::move(said)); });
        exitCode = RunStartedApp(loop, app, output, options);
    }
    Engine::Debug::Log(std::string("[App] ") + (output.HasWindow() ? "windowed" : "headless") +
                       " run ended after " + std::to_string(Engine::Time::FrameCount()) + " frames");
    Engine::Preferences::SetInstance(nullptr);
    return exitCode;
}

}  // namespace App
