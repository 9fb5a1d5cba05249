/*
 * Plays back input written in advance, frame by frame. The chained calls append events to the last
 * frame, NextFrame opens another, and each Collect hands over and removes the oldest one, so a
 * script advances by one frame per collection.
 */
#include "engine/input/scripted_input.h"

namespace Engine::Input {

using Kind = InputEvent::Kind;

ScriptedInput& ScriptedInput::Queue(InputEvent e) {
    // Also covers a script that has been played to its end: new events start a fresh frame.
    if (_frames.empty()) _frames.emplace_back();
    _frames.back().push_back(e);
    return *this;
}

ScriptedInput& ScriptedInput::Press(int fingerId, Vector2 position) {
    return Queue({Kind::TouchDown, fingerId, position});
}
ScriptedInput& ScriptedInput::Move(int fingerId, Vector2 position) {
    return Queue({Kind::TouchMove, fingerId, position});
}
ScriptedInput& ScriptedInput::Release(int fingerId, Vector2 position) {
    return Queue({Kind::TouchUp, fingerId, position});
}
ScriptedInput& ScriptedInput::Cancel(int fingerId) {
    return Queue({Kind::TouchCancel, fingerId, {}});
}
ScriptedInput& ScriptedInput::MouseMove(Vector2 position) {
    return Queue({Kind::MouseMove, 0, position});
}
ScriptedInput& ScriptedInput::MouseDown(MouseButton button, Vector2 position) {
    return Queue({Kind::MouseDown, static_cast<int>(button), position});
}
ScriptedInput& ScriptedInput::MouseUp(MouseButton button, Vector2 position) {
    return Queue({Kind::MouseUp, static_cast<int>(button), position});
}
ScriptedInput& ScriptedInput::Scroll(Vector2 delta) {
    return Queue({Kind::MouseScroll, 0, delta});
}

ScriptedInput& ScriptedInput::KeyDown(KeyCode key) {
    return Queue({Kind::KeyDown, static_cast<int>(key), {}});
}

ScriptedInput& ScriptedInput::KeyUp(KeyCode key) {
    return Queue({Kind::KeyUp, static_cast<int>(key), {}});
}

ScriptedInput& ScriptedInput::Type(std::string text) {
    return Queue({Kind::Text, 0, {}, std::move(text)});
}

ScriptedInput& ScriptedInput::NextFrame() {
    // An untouched script first gets an empty frame, so events queued after this call arrive with
    // the second Collect, not the first.
    if (_frames.empty()) _frames.emplace_back();
    _frames.emplace_back();
    return *this;
}

int ScriptedInput::PendingFrames() const {
    int count = static_cast<int>(_frames.size());
    // A trailing empty frame is not counted: Press followed by NextFrame holds two lists but
    // reports 1.
    if (count > 0 && _frames.back().empty()) --count;
    return count;
}

void ScriptedInput::Collect(std::vector<InputEvent>& events) {
    if (_frames.empty()) return;
    events.insert(events.end(), _frames.front().begin(), _frames.front().end());
    _frames.pop_front();
}

}  // namespace Engine::Input
