#pragma once
// The tutorials' pointer and dimming frame in the look of the shell, each over the whole of the
// rect it is instantiated under (a canvas with a raycaster). The pointer lets every tap through;
// the frame catches the taps that miss its hole.
#include "engine/objects/instantiate.h"

namespace UI::Components::Templates {

// A TutorialPointerWrapper on its root: the kit's pointing hand, its fingertip on the target.
Engine::Template TutorialPointer();
// A TutorialOverlay on its root: shade panels and the kit's rim around the hole.
Engine::Template TutorialOverlay();

}  // namespace UI::Components::Templates
