#pragma once
// Counts launches in "APP_SESSION/NUMBER" and writes the moment of every quit and focus change to
// "APP_SESSION/TIME_ON_QUIT" (Unix milliseconds, decimal text). A write of that time that fails is
// logged and the app goes on.
//
// Because every focus change rewrites that entry, the previous session's value is read once when
// this session starts (at Bootstrap, before anything is written, or at the first question if that
// comes earlier) and kept for the rest of the process.
#include <memory>
#include <optional>
#include <string_view>

#include "di/injection.h"
#include "di/signal_bus.h"
#include "engine/storage/preferences.h"
#include "foundation/services/app_state/app_state_signals.h"
#include "foundation/services/app_state/i_app_session_service.h"

namespace Services::AppState {

class AppSessionService final : public IAppSessionService {
  public:
    using Interfaces = Di::Interfaces<IAppSessionService>;
    using Inject = Di::Args<Di::SignalBus>;

    static constexpr std::string_view kSessionNumberKey = "APP_SESSION/NUMBER";
    static constexpr std::string_view kTimeOnQuitKey = "APP_SESSION/TIME_ON_QUIT";

    // Over the app's preferences store.
    explicit AppSessionService(std::shared_ptr<Di::SignalBus> signalBus);
    ~AppSessionService() override;

    // Once per process; later calls do nothing.
    void Bootstrap() override;
    System::DateTime GetLastSessionQuitTime() override;
    int GetSessionNumber() override;

  private:
    void HandleAppQuit();
    void HandleAppStateChange(const AppStateChangeSignal& signal);
    void StoreTimeOnQuit();
    void ReadLastSessionQuitTime();

    std::shared_ptr<Di::SignalBus> _signalBus;
    std::shared_ptr<Engine::IPreferences> _preferences;
    bool _bootstrapped = false;
    bool _lastSessionQuitTimeRead = false;
    std::optional<System::DateTime> _lastSessionQuitTime;  // universal time
};

}  // namespace Services::AppState
