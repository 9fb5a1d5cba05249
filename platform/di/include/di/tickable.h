#pragma once
// The per-frame hooks a Di::TickManager drives (see tick_manager.h).
namespace Di {

// Called every frame in the update phase.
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

}  // namespace Di
