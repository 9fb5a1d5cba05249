#pragma once
// The hooks the container calls on the objects it holds. A single (or instance) binding whose
// type implements one of them is created when its container is initialised; see container.h.
#include "di/tickable.h"
#include "engine/disposable.h"

namespace Di {

// Called once after composition, in binding order, within the frame of composition.
class IInitializable {
  public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

// Called at teardown after every System::IDisposable of the container has been disposed.
class ILateDisposable {
  public:
    virtual ~ILateDisposable() = default;
    virtual void LateDispose() = 0;
};

}  // namespace Di
