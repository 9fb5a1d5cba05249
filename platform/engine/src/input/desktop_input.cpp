/*
 * Queues window input as InputEvents until Collect hands them over in arrival order. Positions are
 * flipped from window to screen coordinates on the way in. The held buttons and fingers are
 * remembered so that OnFocusLost can end them, and with _mouseAsTouch set the left button is
 * reported as the finger kMouseFinger.
 */
#include "engine/input/desktop_input.h"

#include <algorithm>

#include "engine/ui/screen.h"

namespace Engine::Input {

using Kind = InputEvent::Kind;

// Window y grows downward and screen y upward: with a height of 1080, window y 100 becomes 980.
Vector2 DesktopInput::ToScreen(float windowX, float windowY) {
    return {windowX, static_cast<float>(Screen::Height()) - windowY};
}

void DesktopInput::OnMouseMotion(float windowX, float windowY) {
    _lastMouse = ToScreen(windowX, windowY);
    _pending.push_back({Kind::MouseMove, 0, _lastMouse});
    if (_mouseAsTouch && _heldButtons[static_cast<int>(MouseButton::Left)])
        _pending.push_back({Kind::TouchMove, kMouseFinger, _lastMouse});
}

void DesktopInput::OnMouseButton(MouseButton button, bool pressed, float windowX, float windowY) {
    const int b = static_cast<int>(button);
    if (b < 0 || b >= kMouseButtonCount) return;
    _lastMouse = ToScreen(windowX, windowY);
    _heldButtons[b] = pressed;
    if (_mouseAsTouch && button == MouseButton::Left) {
        // The touch replaces the button event, so this move is what keeps the mouse position
        // current.
        _pending.push_back({Kind::MouseMove, 0, _lastMouse});
        _pending.push_back({pressed ? Kind::TouchDown : Kind::TouchUp, kMouseFinger, _lastMouse});
        return;
    }
    _pending.push_back({pressed ? Kind::MouseDown : Kind::MouseUp, b, _lastMouse});
}

void DesktopInput::OnMouseWheel(float dx, float dy) {
    _pending.push_back({Kind::MouseScroll, 0, {dx, dy}});
}

void DesktopInput::OnFingerDown(int fingerId, float windowX, float windowY) {
    // A repeated down is still queued, but the finger is listed once so that losing focus cancels
    // it once.
    if (std::find(_heldFingers.begin(), _heldFingers.end(), fingerId) == _heldFingers.end())
        _heldFingers.push_back(fingerId);
    _pending.push_back({Kind::TouchDown, fingerId, ToScreen(windowX, windowY)});
}

void DesktopInput::OnFingerMotion(int fingerId, float windowX, float windowY) {
    _pending.push_back({Kind::TouchMove, fingerId, ToScreen(windowX, windowY)});
}

void DesktopInput::OnFingerUp(int fingerId, float windowX, float windowY) {
    std::erase(_heldFingers, fingerId);
    _pending.push_back({Kind::TouchUp, fingerId, ToScreen(windowX, windowY)});
}

void DesktopInput::OnFingerCancel(int fingerId) {
    std::erase(_heldFingers, fingerId);
    _pending.push_back({Kind::TouchCancel, fingerId, {}});
}

void DesktopInput::OnKey(KeyCode key, bool pressed) {
    _pending.push_back({pressed ? Kind::KeyDown : Kind::KeyUp, static_cast<int>(key), {}});
}

void DesktopInput::OnText(const std::string& text) {
    if (!text.empty()) _pending.push_back({Kind::Text, 0, {}, text});
}

// Ends held fingers and buttons, whose releases may go to another window. Clearing the records
// makes a second call queue nothing more.
void DesktopInput::OnFocusLost() {
    for (int finger : _heldFingers) _pending.push_back({Kind::TouchCancel, finger, {}});
    _heldFingers.clear();
    for (int b = 0; b < kMouseButtonCount; ++b) {
        if (!_heldButtons[b]) continue;
        _heldButtons[b] = false;
        // The left button began as a touch, so it has to end as one; a MouseUp would leave that
        // finger down.
        if (_mouseAsTouch && b == static_cast<int>(MouseButton::Left))
            _pending.push_back({Kind::TouchCancel, kMouseFinger, {}});
        else
            _pending.push_back({Kind::MouseUp, b, _lastMouse});
    }
}

void DesktopInput::Collect(std::vector<InputEvent>& events) {
    events.insert(events.end(), _pending.begin(), _pending.end());
    _pending.clear();
}

}  // namespace Engine::Input
