/*
 * Keeps the application's focus, pause and quit state for the whole process and tells listeners
 * when it changes. A change is stored before the listeners run, so one that asks for the state
 * sees the new value. Listeners are called one by one, with failures logged.
 */
#include "engine/application.h"

#include "engine/log.h"
#include "engine/player_loop.h"

namespace Engine {

namespace {

struct State {
    bool focused = true;
    bool paused = false;
    bool quitting = false;
    ListenerList<void(bool)> focusChanged;
    ListenerList<void(bool)> pause;
    ListenerList<void()> quit;
};

// Created on first use, so it is ready for callers during static initialisation.
State& Current() {
    static State state;
    return state;
}

// One listener's failure is its own: the others still hear the change, and nothing reaches the
// platform's event loop.
void LogFailure(std::exception_ptr error) {
    Debug::LogException(error);
}

}  // namespace

bool Application::IsFocused() {
    return Current().focused;
}
bool Application::IsPaused() {
    return Current().paused;
}
bool Application::IsQuitting() {
    return Current().quitting;
}

void Application::AddFocusChangedListener(FocusListener listener) {
    Current().focusChanged.Add(std::move(listener));
}
void Application::RemoveFocusChangedListener(const FocusListener& listener) {
    Current().focusChanged.Remove(listener);
}
void Application::AddPauseListener(PauseListener listener) {
    Current().pause.Add(std::move(listener));
}
void Application::RemovePauseListener(const PauseListener& listener) {
    Current().pause.Remove(listener);
}
void Application::AddQuitListener(QuitListener listener) {
    Current().quit.Add(std::move(listener));
}
void Application::RemoveQuitListener(const QuitListener& listener) {
    Current().quit.Remove(listener);
}

void Application::SetFocus(bool focused) {
    State& state = Current();
    // Repeated reports of the same state are dropped, so listeners hear real changes only.
    if (state.focused == focused) return;
    state.focused = focused;
    state.focusChanged.InvokeEach(&LogFailure, focused);
}

void Application::Pause(bool paused) {
    State& state = Current();
    if (state.paused == paused) return;
    state.paused = paused;
    state.pause.InvokeEach(&LogFailure, paused);
}

void Application::Quit() {
    State& state = Current();
    // Quitting happens once. The flag is set before the listeners run, so a listener that calls
    // Quit again returns here and does not start a second round.
    if (state.quitting) return;
    state.quitting = true;
    state.quit.InvokeEach(&LogFailure);
    // The loop is asked to stop after the listeners have run. With no loop, the flag and the
    // notices are all that happens.
    if (PlayerLoop* loop = PlayerLoop::Current()) loop->RequestQuit();
}

void Application::Reset() {
    // Drops all listeners along with the flags, without notifying anyone.
    Current() = State{};
}

}  // namespace Engine
