#pragma once
// The application's state as the platform reports it: focus, pause and quit. The desktop program
// (window focus, minimise, close) and tests drive it through the setters; services listen.
// Main thread only.
#include "engine/delegate.h"
#include "engine/listener_list.h"

namespace Engine {

class Application {
  public:
    using FocusListener = Delegate<void(bool)>;
    using PauseListener = Delegate<void(bool)>;
    using QuitListener = Delegate<void()>;

    // True until the platform says otherwise.
    static bool IsFocused();
    static bool IsPaused();
    static bool IsQuitting();

    // Listeners hear changes only: setting the state it already has tells nobody. A listener that
    // throws is logged and the others are still called; the setters never throw.
    static void AddFocusChangedListener(FocusListener listener);
    static void RemoveFocusChangedListener(const FocusListener& listener);
    static void AddPauseListener(PauseListener listener);
    static void RemovePauseListener(const PauseListener& listener);
    static void AddQuitListener(QuitListener listener);
    static void RemoveQuitListener(const QuitListener& listener);

    static void SetFocus(bool focused);
    static void Pause(bool paused);
    // Tells the quit listeners (once) and asks the current player loop to stop.
    static void Quit();

    // Tests: focused, not paused, not quitting, no listeners.
    static void Reset();
};

}  // namespace Engine
