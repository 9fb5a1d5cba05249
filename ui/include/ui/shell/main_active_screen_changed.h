#pragma once
// Fired by the pet scene's screen-change listener: once when it starts, with the current screen
// of "MainSceneScreensNavigator", and then on every change of that navigator's active screen.
#include "engine/objects/ref.h"
#include "ui/navigation/stack_screen.h"

namespace UI::Shell {

struct OnMainActiveScreenChanged {
    // Absent when the navigator became empty.
    Engine::Ref<Zorbin::Navigation::StackScreen> activeScreen;
};

}  // namespace UI::Shell
