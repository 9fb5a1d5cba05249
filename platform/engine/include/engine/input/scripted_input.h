#pragma once
// An input source for tests: a script of pointer events, frame by frame. Events queued before a
// NextFrame() reach the input system in one frame, those after it in the frame after, and so on.
//
//   input.Press(0, {100, 200}).NextFrame().Move(0, {120, 200}).NextFrame().Release(0, {120, 200});
#include <deque>
#include <string>
#include <vector>

#include "engine/input/input_event.h"

namespace Engine::Input {

class ScriptedInput final : public IInputSource {
  public:
    ScriptedInput& Press(int fingerId, Vector2 position);
    ScriptedInput& Move(int fingerId, Vector2 position);
    ScriptedInput& Release(int fingerId, Vector2 position);
    ScriptedInput& Cancel(int fingerId);

    ScriptedInput& MouseMove(Vector2 position);
    ScriptedInput& MouseDown(MouseButton button, Vector2 position);
    ScriptedInput& MouseUp(MouseButton button, Vector2 position);
    ScriptedInput& Scroll(Vector2 delta);
    ScriptedInput& KeyDown(KeyCode key);
    ScriptedInput& KeyUp(KeyCode key);
    ScriptedInput& Type(std::string text);

    // Later events go to the next frame.
    ScriptedInput& NextFrame();

    // Frames of the script not yet delivered (an empty trailing frame does not count).
    int PendingFrames() const;
    bool Idle() const { return PendingFrames() == 0; }
    void Clear() { _frames.clear(); }

    void Collect(std::vector<InputEvent>& events) override;

  private:
    ScriptedInput& Queue(InputEvent e);

    std::deque<std::vector<InputEvent>> _frames;
};

}  // namespace Engine::Input
