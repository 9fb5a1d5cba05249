#pragma once
// The per-frame input state: the touch list and the mouse, read by app code through the functions
// of engine/input/input.h. It reads its source once per frame at the start of the loop's input
// phase, before anything else in that phase.
//
// A finger's events within one frame fold into one report; an event that would give the same
// finger a second begin or end in one frame (a tap shorter than a frame) waits for the next frame,
// so every touch is seen as Began in one frame and as Ended or Canceled in a later one. Mouse
// button presses follow the same rule.
#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/input/input_event.h"
#include "engine/input/touch.h"
#include "engine/math/vector3.h"
#include "engine/player_loop.h"

namespace Engine::Input {

// Input phase orders: the input state first, the UI event system right after it.
inline constexpr int kInputUpdateOrder = -1000;
inline constexpr int kEventSystemOrder = -900;

class InputSystem {
  public:
    // Attaches to the loop and becomes the current input system until destroyed.
    InputSystem(PlayerLoop& loop, std::shared_ptr<IInputSource> source);
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The most recently created live input system, or null.
    static InputSystem* Current();

    void SetSource(std::shared_ptr<IInputSource> source);
    const std::shared_ptr<IInputSource>& Source() const { return _source; }

    // Reads the source and computes this frame's state (the loop calls it).
    void Update();

    int TouchCount() const { return static_cast<int>(_touches.size()); }
    // Throws System::ArgumentOutOfRangeException outside 0..TouchCount()-1.
    const Touch& GetTouch(int index) const;
    std::span<const Touch> Touches() const { return _touches; }

    bool MousePresent() const { return _mousePresent; }
    // Held / went down this frame / went up this frame; buttons outside 0..2 throw
    // System::ArgumentOutOfRangeException.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vector3 MousePosition() const { return {_mousePosition.x, _mousePosition.y, 0}; }
    Vector2 MouseScrollDelta() const { return _scrollDelta; }

    // Held / went down this frame / went up this frame.
    bool GetKey(KeyCode key) const { return _keyHeld[Index(key)]; }
    bool GetKeyDown(KeyCode key) const { return _keyDown[Index(key)]; }
    bool GetKeyUp(KeyCode key) const { return _keyUp[Index(key)]; }
    // The text typed this frame (UTF-8), for the focused input field.
    const std::string& InputString() const { return _inputString; }

  private:
    void BeginFrame();
    // False when the event has to wait for the next frame.
    bool Apply(const InputEvent& e);
    bool ApplyTouch(const InputEvent& e);
    bool ApplyMouse(const InputEvent& e);
    bool ApplyKey(const InputEvent& e);
    Touch* FindTouch(int fingerId);
    static std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }

    PlayerLoop& _loop;
    PlayerLoop::SystemId _systemId;
    std::shared_ptr<IInputSource> _source;
    InputSystem* _previous = nullptr;

    std::vector<Touch> _touches;
    std::vector<InputEvent> _events;
    std::vector<InputEvent> _deferred;
    std::vector<int> _fingersWaiting;

    std::array<bool, kMouseButtonCount> _held{};
    std::array<bool, kMouseButtonCount> _down{};
    std::array<bool, kMouseButtonCount> _up{};
    bool _mouseWaiting = false;
    bool _mousePresent = false;
    Vector2 _mousePosition;
    Vector2 _scrollDelta;

    std::array<bool, kKeyCodeCount> _keyHeld{};
    std::array<bool, kKeyCodeCount> _keyDown{};
    std::array<bool, kKeyCodeCount> _keyUp{};
    std::array<bool, kKeyCodeCount> _keyWaiting{};
    std::string _inputString;
};

}  // namespace Engine::Input
