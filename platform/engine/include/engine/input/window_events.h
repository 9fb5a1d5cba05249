#pragma once
// The desktop window's event queue: delivers what arrived since the last call, pointer and key
// events to the input source, size changes to the screen, and focus and minimising to the
// application (Engine::Application's focus and pause, as a phone reports its app leaving the
// foreground: focus is lost on minimising too, and the pause ends on restoring). Call once a frame,
// before the input phase, on the thread that opened the window.
#include "engine/input/desktop_input.h"

namespace Engine::Input {

struct WindowEventResult {
    // The window was asked to close (its close button, or the desktop's quit).
    bool closeRequested = false;
    // Focus was lost (also by minimising): held touches and buttons were cancelled.
    bool focusLost = false;
};

WindowEventResult PumpWindowEvents(DesktopInput& input);

}  // namespace Engine::Input
