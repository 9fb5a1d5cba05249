#pragma once
// A pool of engine components (TInstance), handed out with MonoSpawnParams and returned with
// MonoDespawnParams.
#include "foundation/utils/pools/mono_params.h"
#include "foundation/utils/pools/objects_pool.h"

namespace Utils::ObjectsPools::Generic::Mono {

template <class TInstance, class TObjectParams = MonoObjectParams>
class MonoObjectsPool
    : public Base::ObjectsPool<TInstance, TObjectParams, MonoSpawnParams, MonoDespawnParams> {
  public:
    using Base::ObjectsPool<TInstance, TObjectParams, MonoSpawnParams, MonoDespawnParams>::ObjectsPool;
};

}  // namespace Utils::ObjectsPools::Generic::Mono
