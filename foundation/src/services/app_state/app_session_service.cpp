/*
 * Counts sessions and remembers when the app last quit or changed focus. Bootstrap reads the time
 * left by the previous session, then subscribes to the quit and state signals, whose handlers
 * overwrite that stored time with the present one. The old value therefore has to be read and
 * cached before the first signal arrives. Times are stored as UTC Unix milliseconds in text form
 * and handed out as local time.
 */
#include "foundation/services/app_state/app_session_service.h"

#include <string>

#include "engine/exceptions.h"
#include "engine/log.h"
#include "foundation/services/app_state/app_session_service_installer.h"
#include "foundation/services/app_state/stored_time.h"

namespace Services::AppState {

AppSessionService::AppSessionService(std::shared_ptr<Di::SignalBus> signalBus)
    : _signalBus(std::move(signalBus)), _preferences(Engine::Preferences::Instance()) {
    if (!_signalBus) throw System::ArgumentNullException("AppSessionService needs the signal bus");
}

AppSessionService::~AppSessionService() {
    // The subscriptions exist only after Bootstrap, so there is nothing to undo before it.
    if (!_bootstrapped) return;
    _signalBus->TryUnsubscribe<AppQuitSignal>(this, &AppSessionService::HandleAppQuit);
    _signalBus->TryUnsubscribe<AppStateChangeSignal>(this, &AppSessionService::HandleAppStateChange);
}

void AppSessionService::Bootstrap() {
    if (_bootstrapped) return;
    _bootstrapped = true;
    // Has to come before the subscriptions: a signal would replace the stored time, and this
    // session's own time would then pass for the last one.
    ReadLastSessionQuitTime();
    _signalBus->Subscribe<AppQuitSignal>(this, &AppSessionService::HandleAppQuit);
    _signalBus->Subscribe<AppStateChangeSignal>(this, &AppSessionService::HandleAppStateChange);
    // A missing key counts as 0, so the first session is number 1.
    _preferences->SetInt(kSessionNumberKey, _preferences->GetInt(kSessionNumberKey, 0) + 1);
}

System::DateTime AppSessionService::GetLastSessionQuitTime() {
    ReadLastSessionQuitTime();
    // With no usable stored time the answer is the current time, taken anew on every call, so two
    // calls can differ.
    return _lastSessionQuitTime ? _lastSessionQuitTime->ToLocalTime() : System::DateTime::Now();
}

// Before Bootstrap this is still the previous session's number, or 0 on a first run.
int AppSessionService::GetSessionNumber() {
    return _preferences->GetInt(kSessionNumberKey, 0);
}

void AppSessionService::HandleAppQuit() {
    StoreTimeOnQuit();
}

// Stores the time on gaining focus as well as on losing it, so the key stays recent even if no
// quit signal ever comes.
void AppSessionService::HandleAppStateChange(const AppStateChangeSignal&) {
    StoreTimeOnQuit();
}

// Runs inside the focus and quit notices: a write that fails (a full disk, a read-only store) is
// logged here, so the other listeners still run and the app goes on.
void AppSessionService::StoreTimeOnQuit() {
    try {
        _preferences->SetString(kTimeOnQuitKey,
                                std::to_string(System::DateTime::UtcNow().ToUnixTimeMilliseconds()));
    } catch (const std::exception& error) {
        Engine::Debug::LogError("[AppSession] cannot store \"" + std::string(kTimeOnQuitKey) +
                                "\": " + error.what());
    }
}

void AppSessionService::ReadLastSessionQuitTime() {
    // The first read counts for the whole session. Reading again later would find the time written
    // by the handlers.
    if (_lastSessionQuitTimeRead) return;
    _lastSessionQuitTimeRead = true;
    std::string text = _preferences->GetString(kTimeOnQuitKey, "");
    // No stored time is normal on a first run, so it gives no warning.
    if (text.empty()) return;
    _lastSessionQuitTime = StoredTime::ParseUnixMilliseconds(text);
    if (!_lastSessionQuitTime)
        Engine::Debug::LogWarning("[AppSession] \"" + std::string(kTimeOnQuitKey) +
                                  "\" holds no time in Unix milliseconds; the last quit time reads as now");
}

void AppSessionServiceInstaller::InstallBindings(Di::Container& container) {
    container.BindInterfacesAndSelfTo<AppSessionService>().AsSingle();
}

}  // namespace Services::AppState
