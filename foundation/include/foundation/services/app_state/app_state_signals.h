#pragma once
// The app-level signals, declared by AppStateServiceInstaller with optional subscribers.
namespace Services::AppState {

// The app gained or lost the focus.
struct AppStateChangeSignal {
    bool HasFocus = false;
};

struct AppQuitSignal {};

// Paused (true) or resumed (false).
struct AppPauseSignal {
    bool PauseStatus = false;
};

// The network status adapter reported a change of connectivity.
struct AppNetworkStatusChangeSignal {
    bool IsConnected = false;
};

}  // namespace Services::AppState
