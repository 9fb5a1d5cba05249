#pragma once
#include <functional>
#include <memory>

#include "engine/objects/component.h"
#include "foundation/utils/pools/mono_params.h"
#include "foundation/utils/pools/pool_strategies.h"

namespace Utils::ObjectsPools::Generic::Mono::Despawners {

namespace Detail {
// Deactivates the component's object after `delay` seconds of scaled time (whole milliseconds,
// truncated), at once when the delay is not positive, then calls `callback`. Runs detached; a
// failure (the object destroyed meanwhile) is logged and the callback is not called.
void Deactivate(std::shared_ptr<Engine::Component> instance, float delay, std::function<void()> callback);
}  // namespace Detail

template <class T>
class MonoDespawner : public Base::PoolObjectDespawner<T, MonoDespawnParams> {
  public:
    void Deactivate(std::shared_ptr<T> instance, MonoDespawnParams parameters,
                    std::function<void()> callback) override {
        Detail::Deactivate(std::move(instance), parameters.delay, std::move(callback));
    }
};

}  // namespace Utils::ObjectsPools::Generic::Mono::Despawners
