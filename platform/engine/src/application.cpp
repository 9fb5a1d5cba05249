#include "engine/application.h"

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

State& Current() {
    static State state;
    return state;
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
    if (state.focused == focused) return;
    state.focused = focused;
    state.focusChanged.Invoke(focused);
}

void Application::Pause(bool paused) {
    State& state = Current();
    if (state.paused == paused) return;
    state.paused = paused;
    state.pause.Invoke(paused);
}

void Application::Quit() {
    State& state = Current();
    if (state.quitting) return;
    state.quitting = true;
    state.quit.Invoke();
    if (PlayerLoop* loop = PlayerLoop::Current()) loop->RequestQuit();
}

void Application::Reset() {
    Current() = State{};
}

}  // namespace Engine
