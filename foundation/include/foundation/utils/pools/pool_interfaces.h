#pragma once
// What a pooled instance may implement to hear about its pool life, and how a caller of Spawn
// chooses among the free instances.
#include <memory>
#include <vector>

namespace Utils::ObjectsPools::Interfaces {

// Once, when the instance enters its pool.
class IPoolObjectSetupHandler {
  public:
    virtual ~IPoolObjectSetupHandler() = default;
    virtual void OnSetup() = 0;
};

// At each hand-out, after the spawner prepared the instance.
class IPoolObjectSpawnHandler {
  public:
    virtual ~IPoolObjectSpawnHandler() = default;
    virtual void OnSpawn() = 0;
};

// At each return, once the despawner has put the instance away and before it counts as free.
class IPoolObjectDespawnHandler {
  public:
    virtual ~IPoolObjectDespawnHandler() = default;
    virtual void OnDespawn() = 0;
};

template <class TInstance>
class IPoolObjectSelector {
  public:
    virtual ~IPoolObjectSelector() = default;
    // One of the first `instancesCount` entries of `instances` (the free ones), or null for a new
    // instance.
    virtual std::shared_ptr<TInstance> Select(const std::vector<std::shared_ptr<TInstance>>& instances,
                                              int instancesCount) = 0;
};

}  // namespace Utils::ObjectsPools::Interfaces
