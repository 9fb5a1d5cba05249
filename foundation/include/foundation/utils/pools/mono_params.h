#pragma once
// The parameter records of the component pools.
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/objects/instantiate.h"
#include "engine/objects/ref.h"
#include "engine/objects/transform.h"

namespace Utils::ObjectsPools::Generic::Mono {

// How a creator makes an instance: a copy of `prefab` at a world placement under `parent` (none:
// the scene root).
struct MonoObjectParams {
    Engine::Template prefab;
    Engine::Ref<Engine::Transform> parent;
    Engine::Vector3 position;
    Engine::Quaternion rotation;
};

// Where a hand-out goes: reparented when `unparent` is set or a `parent` is given (none: the
// scene root), then placed in world space.
struct MonoSpawnParams {
    Engine::Vector3 position;
    Engine::Quaternion rotation;
    bool unparent = false;
    Engine::Ref<Engine::Transform> parent;
    bool worldPositionStays = false;
};

// Seconds of scaled time before a returned instance is deactivated.
struct MonoDespawnParams {
    float delay = 0;
};

}  // namespace Utils::ObjectsPools::Generic::Mono
