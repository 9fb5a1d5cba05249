#pragma once
// One loaded asset and the scene objects instantiated from it.
#include <memory>
#include <vector>

#include "async/task.h"
#include "di/container.h"
#include "engine/assets/asset_reference.h"
#include "engine/objects/game_object.h"

namespace Services::Assets::Containers {

// The part of a container that does not depend on its asset's type.
class AssetContainerBase : public std::enable_shared_from_this<AssetContainerBase> {
  public:
    virtual ~AssetContainerBase() = default;
    AssetContainerBase(const AssetContainerBase&) = delete;
    AssetContainerBase& operator=(const AssetContainerBase&) = delete;

    const std::shared_ptr<Engine::AssetReference>& UntypedReference() const { return _reference; }
    // Instances made by this container that are still alive.
    int RefsCount() const;

    // Instantiates the reference's template under `parent` (in local space), its components
    // injected from `withContainer` or, when none is given, from the container this one was made
    // with.
    Async::Task<Engine::Ref<Engine::GameObject>> CreateInstance(
        Engine::Ref<Engine::Transform> parent, std::shared_ptr<Di::Container> withContainer = nullptr);
    // The new instance's TComponent; absent when it has none (or is gone).
    template <class TComponent>
    Async::Task<Engine::Ref<TComponent>> CreateInstanceForComponent(
        Engine::Ref<Engine::Transform> parent, std::shared_ptr<Di::Container> withContainer = nullptr) {
        return ComponentOf<TComponent>(CreateInstance(std::move(parent), std::move(withContainer)));
    }
    // Releases (and so destroys) an instance this container made; anything else is ignored.
    void ReleaseInstance(const Engine::Ref<Engine::GameObject>& instance);
    // The component's object.
    void ReleaseInstance(const Engine::Ref<Engine::Component>& instance);
    // Releases every instance, also destroying those the asset system does not destroy itself
    // when `destroy` is true.
    void ReleaseInstances(bool destroy);

  protected:
    AssetContainerBase(std::weak_ptr<Di::Container> diContainer,
                       std::shared_ptr<Engine::AssetReference> reference);

  private:
    template <class TComponent>
    static Async::Task<Engine::Ref<TComponent>> ComponentOf(
        Async::Task<Engine::Ref<Engine::GameObject>> creating) {
        Engine::Ref<Engine::GameObject> instance = co_await creating;
        if (!instance) co_return Engine::Ref<TComponent>();
        co_return instance->GetComponent<TComponent>();
    }

    std::weak_ptr<Di::Container> _diContainer;
    std::shared_ptr<Engine::AssetReference> _reference;
    std::vector<Engine::Ref<Engine::GameObject>> _instances;
};

// TRef: a kind of asset reference; TObject: the loaded asset's type.
template <class TRef, class TObject>
class AssetContainer final : public AssetContainerBase {
  public:
    // Reads the asset from the (loaded) reference; none when it is not a TObject.
    AssetContainer(std::weak_ptr<Di::Container> diContainer, std::shared_ptr<TRef> reference)
        : AssetContainerBase(std::move(diContainer), reference),
          _asset(reference->Asset().template As<TObject>()),
          _reference(std::move(reference)) {}

    const std::shared_ptr<TObject>& Asset() const { return _asset; }
    const std::shared_ptr<TRef>& Reference() const { return _reference; }

  private:
    std::shared_ptr<TObject> _asset;
    std::shared_ptr<TRef> _reference;
};

// How the service loads a reference for a container of given type arguments and makes it.
struct ContainerKind {
    Async::Task<> (*load)(std::shared_ptr<Engine::AssetReference> reference);
    std::shared_ptr<AssetContainerBase> (*make)(std::weak_ptr<Di::Container> diContainer,
                                                std::shared_ptr<Engine::AssetReference> reference);

    template <class TRef, class TObject>
    static ContainerKind Of() {
        return {&LoadAs<TObject>, &Make<TRef, TObject>};
    }

  private:
    template <class TObject>
    static Async::Task<> LoadAs(std::shared_ptr<Engine::AssetReference> reference) {
        co_await reference->template LoadAssetAsync<TObject>();
    }
    template <class TRef, class TObject>
    static std::shared_ptr<AssetContainerBase> Make(std::weak_ptr<Di::Container> diContainer,
                                                    std::shared_ptr<Engine::AssetReference> reference) {
        return std::make_shared<AssetContainer<TRef, TObject>>(
            std::move(diContainer), std::static_pointer_cast<TRef>(std::move(reference)));
    }
};

}  // namespace Services::Assets::Containers
