/*
 * Turns touch or mouse state, polled in LateTick, into pointer down, move and up events. A
 * provider reads the engine's input and calls the shared Handle methods, which pass an
 * InputPointer to the handlers InputService set in its constructor; InputService then invokes its
 * own events. Pointers are told apart by id: the finger id for touch, one fixed id for the mouse.
 */
#include "foundation/services/input/input_service.h"

#include "engine/input/input.h"

namespace Services::Input {

// An event arriving before its handler is set is dropped.
void BaseInputEventsProvider::HandlePointerDown(const Engine::Vector3& position, int id) {
    if (_down) _down(InputPointer{id, position, {}});
}
void BaseInputEventsProvider::HandlePointerMove(const Engine::Vector3& position, const Engine::Vector3& delta,
                                                int id) {
    if (_move) _move(InputPointer{id, position, delta});
}
void BaseInputEventsProvider::HandlePointerUp(const Engine::Vector3& position, int id) {
    if (_up) _up(InputPointer{id, position, {}});
}

void TouchInputEventsProvider::LateTick() {
    using Engine::Input::TouchPhase;
    for (const auto& touch : Engine::Input::Touches()) {
        Engine::Vector3 position(touch.position.x, touch.position.y, 0);
        switch (touch.phase) {
            case TouchPhase::Began:
                HandlePointerDown(position, touch.fingerId);
                break;
            case TouchPhase::Moved:
            // A resting finger also yields a move event on each tick, so listeners can see it is
            // still held.
            case TouchPhase::Stationary:
                HandlePointerMove(position, Engine::Vector3(touch.deltaPosition.x, touch.deltaPosition.y, 0),
                                  touch.fingerId);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                HandlePointerUp(position, touch.fingerId);
                break;
        }
    }
}

void MouseInputEventsProvider::LateTick() {
    bool down = Engine::Input::GetMouseButton(0);
    Engine::Vector3 position = Engine::Input::MousePosition();
    if (down && !_wasDown) {
        HandlePointerDown(position, POINTER_ID);
        // Sets the base for the first delta: down at x 10, then x 14 on the next tick, gives a
        // delta of 4.
        _lastPosition = position;
    } else if (down) {
        HandlePointerMove(position, position - _lastPosition, POINTER_ID);
        _lastPosition = position;
    } else if (_wasDown) {
        // Movement since the last tick shows in the up position but gets no move event.
        HandlePointerUp(position, POINTER_ID);
    }
    _wasDown = down;
}

InputService::InputService(std::shared_ptr<IInputEventsProvider> provider) : _provider(std::move(provider)) {
    _provider->SetPointerDownEventHandler([this](const InputPointer& p) { _down.Invoke(p); });
    _provider->SetPointerMoveEventHandler([this](const InputPointer& p) { _move.Invoke(p); });
    _provider->SetPointerUpEventHandler([this](const InputPointer& p) { _up.Invoke(p); });
}

void InputServiceInstaller::InstallBindings(Di::Container& container) {
    container.BindInterfacesTo<TouchInputEventsProvider>().AsSingle().NonLazy();
    container.BindInterfacesTo<InputService>().AsSingle().NonLazy();
}

// Binds just the provider; InputService comes from InstallBindings, which pairs it with the touch
// provider.
void InputServiceInstaller::BindMouseInputProvider(Di::Container& container) {
    container.BindInterfacesTo<MouseInputEventsProvider>().AsSingle().NonLazy();
}

}  // namespace Services::Input
