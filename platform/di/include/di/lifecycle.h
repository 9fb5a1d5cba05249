#pragma once
// The hooks the container calls on the objects it holds. A single (or instance) binding whose
// type implements one of them is created when its container is initialised; see container.h.
#include "engine/disposable.h"

namespace Di {

// Called once after composition, in binding order, within the frame of composition.
class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

// Called every frame in the update phase by the context's tick manager.
class ITickable {
public:
    virtual ~ITickable() = default;
    virtual void Tick() = 0;
};

// Called every frame in the late-update phase, after the other per-frame work.
class ILateTickable {
public:
    virtual ~ILateTickable() = default;
    virtual void LateTick() = 0;
};

// Called once per physics step.
class IFixedTickable {
public:
    virtual ~IFixedTickable() = default;
    virtual void FixedTick() = 0;
};

// Called at teardown after every System::IDisposable of the container has been disposed.
class ILateDisposable {
public:
    virtual ~ILateDisposable() = default;
    virtual void LateDispose() = 0;
};

}  // namespace Di
