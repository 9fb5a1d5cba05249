#pragma once
// Queues events for the open desktop window as the desktop would deliver them, for window tests;
// Input::PumpWindowEvents hands them on at the next frame.
#include <string>

#include "engine/input/input_event.h"
#include "engine/math/vector2.h"

namespace Engine::Testing::WindowEvents {

// The left mouse button at a screen point (pixels, origin bottom-left).
void PushMouseButton(bool pressed, Vector2 screenPoint);
void PushKey(Input::KeyCode key, bool pressed);
// Typed text, UTF-8, at most 31 bytes.
void PushText(const std::string& text);
// The user dragged the window to this size (window pixels).
void Resize(int width, int height);
// The window gained or lost the keyboard focus.
void PushFocus(bool focused);
// The window was minimised, or restored from it.
void PushMinimised(bool minimised);
// The window's close button.
void PushClose();

}  // namespace Engine::Testing::WindowEvents
