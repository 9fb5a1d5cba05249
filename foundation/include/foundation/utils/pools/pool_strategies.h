#pragma once
// The three strategies a pool is made of: how an instance is made, made ready for a hand-out and
// put away.
#include <functional>
#include <memory>
#include <type_traits>

#include "foundation/utils/pools/pool_interfaces.h"

namespace Utils::ObjectsPools::Base {

namespace Detail {
template <class THandler, class TInstance>
THandler* HandlerOf(const std::shared_ptr<TInstance>& instance) {
    if constexpr (std::is_polymorphic_v<TInstance>) {
        return dynamic_cast<THandler*>(instance.get());
    } else {
        return nullptr;
    }
}
}  // namespace Detail

template <class TInstance, class TObjectParams>
class PoolObjectCreator {
  public:
    virtual ~PoolObjectCreator() = default;
    virtual std::shared_ptr<TInstance> Create(TObjectParams parameters) = 0;
};

template <class TInstance, class TSpawnParams>
class PoolObjectSpawner {
  public:
    virtual ~PoolObjectSpawner() = default;
    // May put another instance in the place of `instance`.
    virtual void Prepare(std::shared_ptr<TInstance>& instance, TSpawnParams parameters) = 0;

    // Prepares the instance, then tells the resulting one that it was handed out.
    std::shared_ptr<TInstance> Spawn(std::shared_ptr<TInstance> instance, TSpawnParams parameters = {}) {
        Prepare(instance, parameters);
        if (auto* handler = Detail::HandlerOf<Interfaces::IPoolObjectSpawnHandler>(instance))
            handler->OnSpawn();
        return instance;
    }
};

template <class TInstance, class TDespawnParams>
class PoolObjectDespawner {
  public:
    virtual ~PoolObjectDespawner() = default;
    // Must call `callback` once the instance is put away (possibly later).
    virtual void Deactivate(std::shared_ptr<TInstance> instance, TDespawnParams parameters,
                            std::function<void()> callback) = 0;

    // Once deactivated, the instance hears that it was returned, then `callback` runs.
    void Despawn(std::shared_ptr<TInstance> instance, TDespawnParams parameters = {},
                 std::function<void()> callback = nullptr) {
        Deactivate(instance, parameters, [instance, callback = std::move(callback)] {
            if (auto* handler = Detail::HandlerOf<Interfaces::IPoolObjectDespawnHandler>(instance))
                handler->OnDespawn();
            if (callback) callback();
        });
    }
};

}  // namespace Utils::ObjectsPools::Base
