#pragma once
// Sources of pointer samples: one handler slot per kind; setting a slot replaces its handler.
#include <functional>

#include "di/tickable.h"
#include "foundation/services/input/input_pointer.h"

namespace Services::Input {

using PointerHandler = std::function<void(const InputPointer&)>;

class IInputEventsProvider {
  public:
    virtual ~IInputEventsProvider() = default;
    virtual void SetPointerDownEventHandler(PointerHandler handler) = 0;
    virtual void SetPointerMoveEventHandler(PointerHandler handler) = 0;
    virtual void SetPointerUpEventHandler(PointerHandler handler) = 0;
};

class BaseInputEventsProvider : public IInputEventsProvider {
  public:
    void SetPointerDownEventHandler(PointerHandler handler) override { _down = std::move(handler); }
    void SetPointerMoveEventHandler(PointerHandler handler) override { _move = std::move(handler); }
    void SetPointerUpEventHandler(PointerHandler handler) override { _up = std::move(handler); }

  protected:
    void HandlePointerDown(const Engine::Vector3& position, int id);
    void HandlePointerMove(const Engine::Vector3& position, const Engine::Vector3& delta, int id);
    void HandlePointerUp(const Engine::Vector3& position, int id);

  private:
    PointerHandler _down, _move, _up;
};

// Reads the engine's touches once per frame, after the other per-frame work.
class TouchInputEventsProvider final : public BaseInputEventsProvider, public Di::ILateTickable {
  public:
    using Interfaces = Di::Interfaces<IInputEventsProvider, Di::ILateTickable>;
    void LateTick() override;
};

// The mouse as one pointer with id POINTER_ID.
class MouseInputEventsProvider final : public BaseInputEventsProvider, public Di::ILateTickable {
  public:
    using Interfaces = Di::Interfaces<IInputEventsProvider, Di::ILateTickable>;
    static constexpr int POINTER_ID = -1;
    void LateTick() override;

  private:
    bool _wasDown = false;
    Engine::Vector3 _lastPosition;
};

}  // namespace Services::Input
