#pragma once
// The developer's panels of the root user interface: the backend panel sits under the root canvas
// switched off, and shows while the testers' debug panel is open (which only happens where
// developer tools are allowed).
#include "di/context.h"
#include "engine/objects/transform.h"

namespace App {

void AddDebugPanels(Di::Context& project, Engine::Transform& canvas);

}  // namespace App
