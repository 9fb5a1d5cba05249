/*
 * Creates game objects from one asset reference, injects them from a container and tracks them so
 * they can be given back to Addressables. Creation appends to _instances, and the release methods
 * take entries out before handing the object over, so a second release of the same object does
 * nothing. Objects destroyed elsewhere can linger in the list as dead references until a later
 * creation or release clears them.
 */
#include "foundation/services/assets/containers/asset_container.h"

#include <algorithm>

#include "di/scene_loader.h"
#include "engine/exceptions.h"
#include "engine/objects/destroy.h"

namespace Services::Assets::Containers {

namespace {
void ReleaseThroughAssetSystem(const Engine::Ref<Engine::GameObject>& instance) {
    Engine::Addressables* assets = Engine::Addressables::Current();
    if (auto alive = instance.Lock(); alive && assets) assets->ReleaseInstance(*alive);
}
}  // namespace

AssetContainerBase::AssetContainerBase(std::weak_ptr<Di::Container> diContainer,
                                       std::shared_ptr<Engine::AssetReference> reference)
    : _diContainer(std::move(diContainer)), _reference(std::move(reference)) {}

// Dead references may still sit in the list, so living ones are counted instead of taking its
// size.
int AssetContainerBase::RefsCount() const {
    return static_cast<int>(std::count_if(_instances.begin(), _instances.end(),
                                          [](const auto& instance) { return instance.IsAlive(); }));
}

Async::Task<Engine::Ref<Engine::GameObject>> AssetContainerBase::CreateInstance(
    Engine::Ref<Engine::Transform> parent, std::shared_ptr<Di::Container> withContainer) {
    // Keeps this object alive while the instantiation is awaited.
    auto self = shared_from_this();
    // withContainer wins over the stored container, which is held weakly and may be gone by now.
    auto injectFrom = withContainer ? withContainer : _diContainer.lock();
    if (!injectFrom || injectFrom->IsDisposed())
        throw System::InvalidOperationException("The container to inject the instance of " +
                                                _reference->ToString() + " from has been disposed.");
    Engine::Ref<Engine::GameObject> instance =
        co_await _reference->InstantiateAsync(std::move(parent), false, Di::InjectFrom(injectFrom));
    std::erase_if(_instances, [](const auto& held) { return !held.IsAlive(); });
    _instances.push_back(instance);
    co_return instance;
}

void AssetContainerBase::ReleaseInstance(const Engine::Ref<Engine::GameObject>& instance) {
    auto it = std::find_if(_instances.begin(), _instances.end(),
                           [&](const auto& held) { return held.Identity() == instance.Identity(); });
    // An instance not tracked here, or already released, is ignored.
    if (!instance.IsAssigned() || it == _instances.end()) return;
    _instances.erase(it);
    ReleaseThroughAssetSystem(instance);
}

void AssetContainerBase::ReleaseInstance(const Engine::Ref<Engine::Component>& instance) {
    if (auto component = instance.Lock())
        ReleaseInstance(Engine::Ref<Engine::GameObject>(component->GameObject()));
}

void AssetContainerBase::ReleaseInstances(bool destroy) {
    // Taking the list out first means that a callback reaching this object during the release
    // finds it empty.
    auto instances = std::move(_instances);
    _instances.clear();
    for (const auto& instance : instances) {
        ReleaseThroughAssetSystem(instance);
        if (destroy) Engine::Destroy(instance);
    }
}

}  // namespace Services::Assets::Containers
