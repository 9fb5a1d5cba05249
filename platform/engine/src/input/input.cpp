/*
 * Free functions that forward input queries to the current InputSystem, looked up afresh on every
 * call. With no system they report nothing held, pressed or touched, so callers need no check of
 * their own, except that GetTouch throws.
 */
#include "engine/input/input.h"

#include <string>

#include "engine/exceptions.h"
#include "engine/input/input_system.h"

namespace Engine::Input {

int TouchCount() {
    auto* input = InputSystem::Current();
    return input ? input->TouchCount() : 0;
}

// Returns a copy, so the caller's value stays the same when the next update changes the touch
// list. There is no neutral touch to return, hence the exception when no system exists.
Touch GetTouch(int index) {
    auto* input = InputSystem::Current();
    if (!input)
        throw System::ArgumentOutOfRangeException("Touch index " + std::to_string(index) +
                                                  ": there are no touches");
    return input->GetTouch(index);
}

std::span<const Touch> Touches() {
    auto* input = InputSystem::Current();
    return input ? input->Touches() : std::span<const Touch>{};
}

bool MousePresent() {
    auto* input = InputSystem::Current();
    return input && input->MousePresent();
}
bool GetMouseButton(int button) {
    auto* input = InputSystem::Current();
    // Without a system the index is not looked at and the answer is false; with one, an index out
    // of range throws.
    return input && input->GetMouseButton(button);
}
bool GetMouseButtonDown(int button) {
    auto* input = InputSystem::Current();
    return input && input->GetMouseButtonDown(button);
}
bool GetMouseButtonUp(int button) {
    auto* input = InputSystem::Current();
    return input && input->GetMouseButtonUp(button);
}
Vector3 MousePosition() {
    auto* input = InputSystem::Current();
    return input ? input->MousePosition() : Vector3::Zero();
}
Vector2 MouseScrollDelta() {
    auto* input = InputSystem::Current();
    return input ? input->MouseScrollDelta() : Vector2::Zero();
}

bool GetKey(KeyCode key) {
    auto* input = InputSystem::Current();
    return input && input->GetKey(key);
}
bool GetKeyDown(KeyCode key) {
    auto* input = InputSystem::Current();
    return input && input->GetKeyDown(key);
}
bool GetKeyUp(KeyCode key) {
    auto* input = InputSystem::Current();
    return input && input->GetKeyUp(key);
}
std::string InputString() {
    auto* input = InputSystem::Current();
    return input ? input->InputString() : std::string();
}

}  // namespace Engine::Input
