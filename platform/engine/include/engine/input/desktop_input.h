#pragma once
// The input source the desktop window feeds: its event handler calls these as the window's events
// arrive (main thread), and the input system reads them at the next frame. Positions are window
// pixels with the origin at the top-left corner, converted here to screen pixels (origin
// bottom-left) using the current Screen::Height().
//
// With MouseAsTouch on (the default) the left mouse button acts as finger 0, so that code which
// reads touches works with a mouse; the other buttons stay mouse buttons.
#include <string>
#include <vector>

#include "engine/input/input_event.h"

namespace Engine::Input {

class DesktopInput final : public IInputSource {
  public:
    static constexpr int kMouseFinger = 0;

    void SetMouseAsTouch(bool on) { _mouseAsTouch = on; }
    bool MouseAsTouch() const { return _mouseAsTouch; }

    void OnMouseMotion(float windowX, float windowY);
    void OnMouseButton(MouseButton button, bool pressed, float windowX, float windowY);
    void OnMouseWheel(float dx, float dy);
    // Fingers of a touch screen, in window pixels.
    void OnFingerDown(int fingerId, float windowX, float windowY);
    void OnFingerMotion(int fingerId, float windowX, float windowY);
    void OnFingerUp(int fingerId, float windowX, float windowY);
    void OnFingerCancel(int fingerId);
    void OnKey(KeyCode key, bool pressed);
    // Typed characters, UTF-8.
    void OnText(const std::string& text);
    // The window lost focus: held fingers are cancelled and held buttons released.
    void OnFocusLost();

    void Collect(std::vector<InputEvent>& events) override;

  private:
    static Vector2 ToScreen(float windowX, float windowY);

    std::vector<InputEvent> _pending;
    std::vector<int> _heldFingers;
    bool _heldButtons[kMouseButtonCount] = {};
    bool _mouseAsTouch = true;
    Vector2 _lastMouse;
};

}  // namespace Engine::Input
