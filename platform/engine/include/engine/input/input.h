#pragma once
// The engine's static input: what the current input system (engine/input/input_system.h) reports
// for this frame. Without an input system there are no touches and no mouse.
#include <span>
#include <string>

#include "engine/input/input_event.h"
#include "engine/input/touch.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace Engine::Input {

int TouchCount();
// Throws System::ArgumentOutOfRangeException outside 0..TouchCount()-1.
Touch GetTouch(int index);
std::span<const Touch> Touches();

bool MousePresent();
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
Vector3 MousePosition();
Vector2 MouseScrollDelta();

// Keys; Escape is the back button.
bool GetKey(KeyCode key);
bool GetKeyDown(KeyCode key);
bool GetKeyUp(KeyCode key);
// The text typed this frame (UTF-8); empty without an input system.
std::string InputString();

}  // namespace Engine::Input
