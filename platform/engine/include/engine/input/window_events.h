#pragma once
// The desktop window's event queue: delivers what arrived since the last call, pointer and key
// events to the input source and size changes to the screen. Call once a frame, before the input
// phase, on the thread that opened the window.
#include "engine/input/desktop_input.h"

namespace Engine::Input {

struct WindowEventResult {
    // The window was asked to close (its close button, or the desktop's quit).
    bool closeRequested = false;
    bool focusLost = false;
};

WindowEventResult PumpWindowEvents(DesktopInput& input);

}  // namespace Engine::Input
