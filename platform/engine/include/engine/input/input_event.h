#pragma once
// What an input source delivers: raw pointer events in arrival order. The input system turns them
// into the per-frame touch list and mouse state.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vector2.h"

namespace Engine::Input {

enum class MouseButton : int { Left = 0, Right = 1, Middle = 2 };
inline constexpr int kMouseButtonCount = 3;

// The keys the app reads. Escape is also the phone's back button.
enum class KeyCode : int { Backspace = 0, Return = 1, Escape = 2 };
inline constexpr int kKeyCodeCount = 3;

struct InputEvent {
    enum class Kind : std::uint8_t {
        TouchDown,    // id = finger, position
        TouchMove,    // id = finger, position
        TouchUp,      // id = finger, position
        TouchCancel,  // id = finger
        MouseMove,    // position
        MouseDown,    // id = button, position
        MouseUp,      // id = button, position
        MouseScroll,  // position = wheel delta
        KeyDown,      // id = KeyCode
        KeyUp,        // id = KeyCode
        Text,         // text = typed characters, UTF-8
    };
    Kind kind = Kind::TouchDown;
    int id = 0;
    // Screen pixels, origin at the bottom-left corner, y up.
    Vector2 position;
    std::string text;
};

class IInputSource {
  public:
    virtual ~IInputSource() = default;
    // Called once per frame in the input phase: appends the events for this frame, oldest first.
    virtual void Collect(std::vector<InputEvent>& events) = 0;
};

}  // namespace Engine::Input
