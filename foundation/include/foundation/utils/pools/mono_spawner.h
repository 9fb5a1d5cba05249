#pragma once
#include <memory>

#include "engine/objects/game_object.h"
#include "foundation/utils/pools/mono_params.h"
#include "foundation/utils/pools/pool_strategies.h"

namespace Utils::ObjectsPools::Generic::Mono::Spawners {

// Reparents when asked, places the instance in world space and activates its object; the
// instance is never replaced.
template <class T>
class MonoSpawner : public Base::PoolObjectSpawner<T, MonoSpawnParams> {
  public:
    void Prepare(std::shared_ptr<T>& instance, MonoSpawnParams parameters) override {
        Engine::Transform& transform = instance->Transform();
        if (parameters.unparent || parameters.parent.IsAssigned())
            transform.SetParent(parameters.parent.IsAssigned() ? parameters.parent.Get() : nullptr,
                                parameters.worldPositionStays);
        transform.SetPositionAndRotation(parameters.position, parameters.rotation);
        instance->GameObject().SetActive(true);
    }
};

}  // namespace Utils::ObjectsPools::Generic::Mono::Spawners
