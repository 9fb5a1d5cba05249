#pragma once
// The physics step: a system in the loop's fixed-update phase that steps every enabled rigid body
// by the fixed step length. It runs after the components' FixedUpdate hooks and the fixed
// tickables (which may change bodies for the step) and before the waits for the next physics step
// resume. The app makes one beside its scene registry; Simulate steps by hand.
#include <vector>

#include "engine/math/vector3.h"
#include "engine/objects/ref.h"
#include "engine/player_loop.h"

namespace Engine {

class Rigidbody;

namespace Physics {
inline constexpr Vector3 kDefaultGravity{0, -9.81f, 0};
Vector3 Gravity();
void SetGravity(Vector3 gravity);
// The enabled bodies in order of enabling.
std::vector<Ref<Rigidbody>> Bodies();
}  // namespace Physics

class PhysicsSystem {
  public:
    static constexpr int kOrder = SystemOrder::Tickables + 50;

    // Attaches to `loop` when given (it must outlive this system).
    explicit PhysicsSystem(PlayerLoop* loop = PlayerLoop::Current());
    ~PhysicsSystem();
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // Steps every enabled body once by `step` seconds.
    static void Simulate(float step);

  private:
    PlayerLoop* _loop;
    PlayerLoop::SystemId _system = 0;
};

}  // namespace Engine
