/*
 * Turns a stream of input events into per-frame state for touches, mouse and keys. The player loop
 * calls Update, which resets the one-frame state in BeginFrame, then applies the events left over
 * from the previous frame followed by those from the source. An Apply method returns false when an
 * event would hide a change already made this frame; the event is then deferred, and later events
 * of the same finger, key or the mouse wait behind it. A tap arriving whole in one frame is thus
 * seen as Began, then Ended a frame later.
 */
#include "engine/input/input_system.h"

#include <algorithm>
#include <string>

#include "engine/exceptions.h"

namespace Engine::Input {

namespace {
// The most recently constructed system; each one remembers its predecessor in _previous.
InputSystem* g_current = nullptr;

bool IsLifted(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

void CheckButton(int button) {
    if (button < 0 || button >= kMouseButtonCount)
        throw System::ArgumentOutOfRangeException("Invalid mouse button index " + std::to_string(button));
}
}  // namespace

const char* ToString(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    return "?";
}

InputSystem::InputSystem(PlayerLoop& loop, std::shared_ptr<IInputSource> source)
    : _loop(loop), _source(std::move(source)), _previous(g_current) {
    // The callback captures this, so the destructor has to remove it from the loop.
    _systemId = _loop.AddSystem(LoopPhase::Input, kInputUpdateOrder, [this] { Update(); });
    g_current = this;
}

InputSystem::~InputSystem() {
    _loop.RemoveSystem(_systemId);
    // If a newer system has taken over, it stays current. Restoring the predecessor works like a
    // stack, so nested systems should be destroyed newest first.
    if (g_current == this) g_current = _previous;
}

InputSystem* InputSystem::Current() {
    return g_current;
}

void InputSystem::SetSource(std::shared_ptr<IInputSource> source) {
    _source = std::move(source);
}

// The reference points into the touch list and holds only until the next Update, which may erase
// or move entries.
const Touch& InputSystem::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount())
        throw System::ArgumentOutOfRangeException("Touch index " + std::to_string(index) + " is outside 0.." +
                                                  std::to_string(TouchCount() - 1));
    return _touches[static_cast<std::size_t>(index)];
}

bool InputSystem::GetMouseButton(int button) const {
    CheckButton(button);
    return _held[static_cast<std::size_t>(button)];
}
bool InputSystem::GetMouseButtonDown(int button) const {
    CheckButton(button);
    return _down[static_cast<std::size_t>(button)];
}
bool InputSystem::GetMouseButtonUp(int button) const {
    CheckButton(button);
    return _up[static_cast<std::size_t>(button)];
}

void InputSystem::Update() {
    BeginFrame();
    _events.clear();
    // _events is empty here, so the swap also empties _deferred. Deferred events come first
    // because Collect appends; otherwise a new press could overtake an older release.
    _events.swap(_deferred);
    if (_source) _source->Collect(_events);
    for (const auto& e : _events)
        if (!Apply(e)) _deferred.push_back(e);
}

void InputSystem::BeginFrame() {
    // Lifted touches stay listed for one frame so that they can be seen. They must go before the
    // loop below, which would turn them back into Stationary ones.
    std::erase_if(_touches, [](const Touch& t) { return IsLifted(t.phase); });
    const float dt = _loop.State().unscaledDeltaTime;
    for (auto& t : _touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::Zero();
        t.deltaTime = dt;
    }
    // Lifting the waits lets deferred events be tried again. Held buttons and keys are left alone,
    // since they last across frames.
    _fingersWaiting.clear();
    _mouseWaiting = false;
    _down.fill(false);
    _up.fill(false);
    _scrollDelta = Vector2::Zero();
    _keyDown.fill(false);
    _keyUp.fill(false);
    _keyWaiting.fill(false);
    _inputString.clear();
}

bool InputSystem::Apply(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::TouchDown:
        case InputEvent::Kind::TouchMove:
        case InputEvent::Kind::TouchUp:
        case InputEvent::Kind::TouchCancel:
            return ApplyTouch(e);
        case InputEvent::Kind::KeyDown:
        case InputEvent::Kind::KeyUp:
        case InputEvent::Kind::Text:
            return ApplyKey(e);
        default:
            return ApplyMouse(e);
    }
}

// A key's press and release within one frame are seen in two frames, as a tap's are.
bool InputSystem::ApplyKey(const InputEvent& e) {
    if (e.kind == InputEvent::Kind::Text) {
        _inputString += e.text;
        return true;
    }
    // True means the event is dealt with, so an unknown key is dropped and not retried.
    if (e.id < 0 || e.id >= kKeyCodeCount) return true;
    const auto k = static_cast<std::size_t>(e.id);
    // Once one of a key's events waits, the later ones wait behind it.
    if (_keyWaiting[k]) return false;
    const bool down = e.kind == InputEvent::Kind::KeyDown;
    if (down == _keyHeld[k]) return true;  // auto-repeat, or a release of a key not held
    // A key changes once per frame. Press, release, press in one frame spread over three: the
    // release waits for the second frame and the last press for the third.
    if (down ? _keyUp[k] : _keyDown[k]) {
        _keyWaiting[k] = true;
        return false;
    }
    _keyHeld[k] = down;
    (down ? _keyDown : _keyUp)[k] = true;
    return true;
}

// The pointer is into _touches, so adding or erasing a touch invalidates it.
Touch* InputSystem::FindTouch(int fingerId) {
    for (auto& t : _touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

bool InputSystem::ApplyTouch(const InputEvent& e) {
    auto wait = [&] {
        _fingersWaiting.push_back(e.id);
        return false;
    };
    if (std::find(_fingersWaiting.begin(), _fingersWaiting.end(), e.id) != _fingersWaiting.end())
        return false;

    Touch* t = FindTouch(e.id);
    // Call only when t is not null. Deltas add up over the frame: moves from x = 0 to 3 to 5 give
    // 5, and a finger that returns to its start counts as Stationary.
    auto moveTo = [t](Vector2 position) {
        t->deltaPosition += position - t->position;
        t->position = position;
        bool moved = t->deltaPosition.x != 0 || t->deltaPosition.y != 0;
        t->phase = moved ? TouchPhase::Moved : TouchPhase::Stationary;
    };
    switch (e.kind) {
        case InputEvent::Kind::TouchDown:
            if (!t) {
                _touches.push_back(Touch{e.id, e.position, Vector2::Zero(), 0, 1, TouchPhase::Began});
                return true;
            }
            // Began has to be visible for a whole frame, and a lifted finger's old entry must be
            // erased before the same id can start anew.
            if (t->phase == TouchPhase::Began || IsLifted(t->phase)) return wait();
            moveTo(e.position);  // a repeated down of a held finger is a move
            return true;
        case InputEvent::Kind::TouchMove:
            if (!t) return true;
            // Moves wait as well, so a touch in its Began frame keeps the position where it was
            // pressed.
            if (t->phase == TouchPhase::Began || IsLifted(t->phase)) return wait();
            moveTo(e.position);
            return true;
        case InputEvent::Kind::TouchUp:
        case InputEvent::Kind::TouchCancel:
            if (!t) return true;
            if (t->phase == TouchPhase::Began || IsLifted(t->phase)) return wait();
            // A cancel carries no position, so the last one is kept. The phase is set after
            // moveTo, which would overwrite it.
            if (e.kind == InputEvent::Kind::TouchUp) moveTo(e.position);
            t->phase = e.kind == InputEvent::Kind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
            return true;
        default:
            return true;
    }
}

bool InputSystem::ApplyMouse(const InputEvent& e) {
    // The whole mouse waits together, not just one button, so that a later move cannot shift the
    // position a waiting click is reported at.
    if (_mouseWaiting) return false;
    _mousePresent = true;
    const bool isButton = e.kind == InputEvent::Kind::MouseDown || e.kind == InputEvent::Kind::MouseUp;
    if (isButton && (e.id < 0 || e.id >= kMouseButtonCount)) return true;  // buttons we do not track
    const auto b = static_cast<std::size_t>(isButton ? e.id : 0);
    switch (e.kind) {
        case InputEvent::Kind::MouseMove:
            _mousePosition = e.position;
            return true;
        case InputEvent::Kind::MouseScroll:
            // For scrolling, the event's position field carries the delta; several in a frame add
            // up.
            _scrollDelta += e.position;
            return true;
        case InputEvent::Kind::MouseDown:
            // A repeated press of a held button updates the position without reporting a second
            // press.
            if (_held[b]) {
                _mousePosition = e.position;
                return true;
            }
            if (_up[b]) {
                _mouseWaiting = true;
                return false;
            }
            _held[b] = _down[b] = true;
            _mousePosition = e.position;
            return true;
        case InputEvent::Kind::MouseUp:
            if (!_held[b]) return true;
            if (_down[b]) {
                _mouseWaiting = true;
                return false;
            }
            _held[b] = false;
            _up[b] = true;
            _mousePosition = e.position;
            return true;
        default:
            return true;
    }
}

}  // namespace Engine::Input
