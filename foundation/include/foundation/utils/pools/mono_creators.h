#pragma once
// Creators of pooled components: copies of a template, injected from a container or plain.
#include <memory>

#include "di/container.h"
#include "di/exceptions.h"
#include "di/scene_loader.h"
#include "engine/objects/game_object.h"
#include "engine/objects/instantiate.h"
#include "foundation/utils/pools/mono_params.h"
#include "foundation/utils/pools/pool_strategies.h"

namespace Utils::ObjectsPools::Generic::Mono::Creators {

namespace Detail {
inline Engine::Ref<Engine::GameObject> Copy(const MonoObjectParams& parameters,
                                            Engine::ComponentHook inject) {
    return Engine::Instantiate(
        parameters.prefab,
        Engine::InstantiateOptions{.parent = parameters.parent ? parameters.parent.Get() : nullptr,
                                   .position = parameters.position,
                                   .rotation = parameters.rotation,
                                   .inject = std::move(inject)});
}
}  // namespace Detail

// The copy's components are injected from the container; a template whose copy has no T is an
// error (Di::DiException).
template <class T>
class MonoByDiContainerCreator : public Base::PoolObjectCreator<T, MonoObjectParams> {
  public:
    explicit MonoByDiContainerCreator(std::shared_ptr<Di::Container> container)
        : _diContainer(std::move(container)) {}

    std::shared_ptr<T> Create(MonoObjectParams parameters) override {
        auto copy = Detail::Copy(parameters, Di::InjectFrom(_diContainer));
        auto component = copy->template GetComponent<T>();
        if (!component)
            throw Di::DiException("The copy of the template '" + parameters.prefab.Address() +
                                  "' has no component of type '" + Engine::ShortTypeName(typeid(T)) + "'");
        return component.Lock();
    }

  private:
    const std::shared_ptr<Di::Container> _diContainer;
};

// A plain copy; none when the copy has no T.
template <class T>
class MonoByInstantiateCreator : public Base::PoolObjectCreator<T, MonoObjectParams> {
  public:
    std::shared_ptr<T> Create(MonoObjectParams parameters) override {
        return Detail::Copy(parameters, nullptr)->template GetComponent<T>().Lock();
    }
};

}  // namespace Utils::ObjectsPools::Generic::Mono::Creators
