/*
 * Holds the gravity vector and the list of enabled bodies, and moves those bodies forward in each
 * FixedUpdate phase of the player loop. PhysicsSystem registers its callback on construction and
 * removes it on destruction, so stepping lasts as long as that object does.
 */
#include "engine/physics/physics.h"

#include "body_registry.h"
#include "engine/physics/rigidbody.h"
#include "engine/time.h"

namespace Engine {

namespace {
Vector3 g_gravity = Physics::kDefaultGravity;
}  // namespace

// A function-local static is built on first use, so a body can register without depending on the
// order in which other globals are initialised.
std::vector<Ref<Rigidbody>>& Detail::EnabledBodies() {
    static std::vector<Ref<Rigidbody>> bodies;
    return bodies;
}

Vector3 Physics::Gravity() {
    return g_gravity;
}
void Physics::SetGravity(Vector3 gravity) {
    g_gravity = gravity;
}

std::vector<Ref<Rigidbody>> Physics::Bodies() {
    std::vector<Ref<Rigidbody>> alive;
    for (const auto& body : Detail::EnabledBodies())
        if (body) alive.push_back(body);
    return alive;
}

PhysicsSystem::PhysicsSystem(PlayerLoop* loop) : _loop(loop) {
    if (_loop)
        _system = _loop->AddSystem(LoopPhase::FixedUpdate, kOrder, [] { Simulate(Time::FixedDeltaTime()); });
}

PhysicsSystem::~PhysicsSystem() {
    if (_loop) _loop->RemoveSystem(_system);
}

void PhysicsSystem::Simulate(float step) {
    const Vector3 gravity = Physics::Gravity();
    // A snapshot: a body's step may not change the list, but a bad one must not skip the others.
    for (const auto& body : Physics::Bodies())
        if (auto strong = body.Lock()) strong->Step(step, gravity);
}

}  // namespace Engine
