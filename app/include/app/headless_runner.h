#pragma once
#include "app/composition/app_host.h"
#include "app/frame_output.h"
#include "app/options.h"
#include "engine/player_loop.h"

namespace App {

// Composes the project context and runs the player loop on the real clock, in a window or headless
// (app/frame_output.h), until it is interrupted, the window is closed, the screenshot is written
// or an exitAfterStart run is over; returns the process exit code (1 also when the screenshot
// could not be written).
int Run(const Options& options);

// Run's course once the app is composed, attached to its output and started: runs `loop` until
// the run is over as Run says, then leaves as a phone app does (a save on losing focus, unless the
// start-up failed), stops the app and detaches the output. Returns the exit code.
int RunStartedApp(Engine::PlayerLoop& loop, AppHost& app, FrameOutput& output, const Options& options);

// Watches a headless run once a frame and says when it is over. With exitAfterStart it ends as
// soon as the pet's main state is applied (exit code 0) or the start-up has failed (1, with the
// cause in the log); otherwise it runs on after a failure with the failure alert up, as the app on
// a phone would, until it is interrupted.
class HeadlessRunWatch {
  public:
    HeadlessRunWatch(const AppHost& app, bool exitAfterStart) : _app(app), _exitAfterStart(exitAfterStart) {}

    bool KeepRunning();
    bool StartUpFailed() const noexcept { return _failed; }
    // 1 when an exitAfterStart run ended without the main state.
    int ExitCode() const noexcept { return _exitAfterStart && !_started ? 1 : 0; }

  private:
    const AppHost& _app;
    bool _exitAfterStart;
    bool _started = false;
    bool _failed = false;
};

}  // namespace App
