#pragma once
// The enabled rigid bodies, in order of enabling.
#include <vector>

#include "engine/objects/ref.h"
#include "engine/physics/rigidbody.h"

namespace Engine::Detail {
std::vector<Ref<Rigidbody>>& EnabledBodies();
}  // namespace Engine::Detail
