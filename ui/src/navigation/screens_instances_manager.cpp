/*
 * Hands out screen instances built from a list of templates and takes them back when navigators
 * are done. GetInstanceFor prefers an idle pooled instance and otherwise instantiates the first
 * template that fits, adding the result to the pool if the template is poolable. ReleaseInstance
 * puts a pooled screen to sleep for reuse and destroys any other. Pools are grouped by the type's
 * short name, and template lookups are remembered per ScreenType object.
 */
#include "ui/navigation/screens_instances_manager.h"

#include "di/scene_loader.h"
#include "engine/exceptions.h"
#include "engine/objects/destroy.h"
#include "engine/objects/instantiate.h"

namespace Zorbin::Navigation {

template <class TBaseScreen>
BaseScreensInstancesManager<TBaseScreen>::BaseScreensInstancesManager(
    std::shared_ptr<Di::Container> container, std::vector<ScreenTemplate> screensPrefabs,
    Engine::Ref<Engine::RectTransform> transformRoot)
    : _container(std::move(container)),
      _screensPrefabs(std::move(screensPrefabs)),
      _transformRoot(std::move(transformRoot)) {
    if (!_container)
        throw System::ArgumentNullException("The instances manager needs its navigator's container");
}

template <class TBaseScreen>
Engine::Ref<TBaseScreen> BaseScreensInstancesManager<TBaseScreen>::GetInstanceFor(
    const ScreenType& type, std::shared_ptr<Di::Container> container,
    const ContextDecorator& contextDecorator) {
    if (PoolItem* item = GetUnusedPooledScreen(type)) {
        // A decorator adds bindings for injection at creation. A pooled instance has already been
        // created, so a decorator is refused here and not silently dropped.
        if (contextDecorator)
            throw System::InvalidOperationException(
                "Context decorator cannot be applied to poolable screen instance " + type.FullName());
        SetPullItemAsUsed(*item);
        return item->Instance;
    }
    auto screen = CreatePrefabOf(type, std::move(container), contextDecorator);
    // AddScreenToPool returns a reference into a vector, so it is used at once; a later insertion
    // could move the items and leave it dangling.
    if (screen->IsPoolable()) SetPullItemAsUsed(AddScreenToPool(type, screen));
    return screen;
}

template <class TBaseScreen>
void BaseScreensInstancesManager<TBaseScreen>::ReleaseInstance(const Engine::Ref<TBaseScreen>& screen) {
    auto instance = screen.Lock();
    // Releasing a screen that is already destroyed does nothing.
    if (!instance) return;
    if (instance->IsPoolable()) {
        for (auto& [name, list] : _poolsMap) {
            for (auto& item : list) {
                if (item.Instance.Identity() != screen.Identity()) continue;
                SetPullItemAsUnused(item);
                return;
            }
        }
    }
    // Screens that are not poolable end here, and so does a poolable one that has no entry in the
    // pools.
    Engine::Destroy(instance->GameObject());
}

template <class TBaseScreen>
void BaseScreensInstancesManager<TBaseScreen>::SetPullItemAsUsed(PoolItem& item) {
    item.InUse = true;
    item.Instance->GameObject().SetActive(true);
}

template <class TBaseScreen>
void BaseScreensInstancesManager<TBaseScreen>::SetPullItemAsUnused(PoolItem& item) {
    item.InUse = false;
    // The instance may have been destroyed while in use. Its entry is still marked unused, and
    // GetUnusedPooledScreen passes over it because it is no longer alive.
    if (auto instance = item.Instance.Lock()) instance->GameObject().SetActive(false);
}

template <class TBaseScreen>
Engine::Ref<TBaseScreen> BaseScreensInstancesManager<TBaseScreen>::CreatePrefabOf(
    const ScreenType& type, std::shared_ptr<Di::Container> container,
    const ContextDecorator& contextDecorator) {
    // A null container means the manager's own one is used.
    auto target = container ? std::move(container) : _container;
    const auto index = TemplateIndexFor(type);
    if (index < 0) throw System::InvalidOperationException("Cannot found screen of type: " + type.FullName());
    const ScreenTemplate& screenTemplate = _screensPrefabs[static_cast<std::size_t>(index)];

    if (screenTemplate.IsPoolable()) {
        if (contextDecorator) ThrowPoolableContextDecoratorException(type);
        // A pooled screen outlives the request that created it, so it is injected from the
        // manager's container and not from the caller's, which belongs to one opening.
        target = _container;
    } else if (contextDecorator) {
        // The bindings must be in the container before Instantiate, which injects the new object
        // from that same container.
        contextDecorator(*target);
    }

    auto root = Engine::Instantiate(screenTemplate.Prefab(), *_transformRoot, Di::InjectFrom(target));
    auto found = type.FindOn(*root);
    auto* screen = dynamic_cast<TBaseScreen*>(found.Lock().get());
    // The template fitted but its root carries no such screen. The new object is destroyed before
    // throwing, so that it does not stay behind under `_transformRoot`.
    if (!screen) {
        Engine::DestroyImmediate(root);
        throw System::InvalidOperationException("The screen template '" + screenTemplate.Address() +
                                                "' has no " + type.FullName() + " on its root");
    }
    // GetInstanceFor and ReleaseInstance read this flag to choose between pooling and destroying,
    // so it has to be set before the screen is handed out.
    screen->_isPoolable = screenTemplate.IsPoolable();
    return Engine::Ref<TBaseScreen>(screen);
}

template <class TBaseScreen>
typename BaseScreensInstancesManager<TBaseScreen>::PoolItem*
BaseScreensInstancesManager<TBaseScreen>::GetUnusedPooledScreen(const ScreenType& type) {
    auto* list = PoolListOf(type.ShortName());
    if (!list) return nullptr;
    // Dead entries are skipped but stay in the list, so a type's list can hold more items than
    // there are living screens.
    for (auto& item : *list)
        if (!item.InUse && item.Instance.IsAlive()) return &item;
    return nullptr;
}

template <class TBaseScreen>
typename BaseScreensInstancesManager<TBaseScreen>::PoolItem&
BaseScreensInstancesManager<TBaseScreen>::AddScreenToPool(const ScreenType& type,
                                                          Engine::Ref<TBaseScreen> screen) {
    auto* list = PoolListOf(type.ShortName());
    if (!list) list = &_poolsMap.emplace_back(type.ShortName(), std::vector<PoolItem>{}).second;
    return list->emplace_back(std::move(screen));
}

template <class TBaseScreen>
void BaseScreensInstancesManager<TBaseScreen>::ThrowPoolableContextDecoratorException(
    const ScreenType& type) const {
    throw System::InvalidOperationException(
        "Context decorator cannot be applied to poolable screen instance: " + type.FullName());
}

template <class TBaseScreen>
std::ptrdiff_t BaseScreensInstancesManager<TBaseScreen>::TemplateIndexFor(const ScreenType& type) {
    // The key is the address of the ScreenType, not its name, so a type object must stay alive and
    // in place for as long as this manager may look it up.
    if (auto known = _templateIndex.find(&type); known != _templateIndex.end()) return known->second;
    std::ptrdiff_t index = -1;
    for (std::size_t i = 0; i < _screensPrefabs.size(); ++i) {
        // The first fit wins: if templates 2 and 5 both fit, index 2 is used, so the order of the
        // list matters.
        if (type.IsFitFor(_screensPrefabs[i])) {
            index = static_cast<std::ptrdiff_t>(i);
            break;
        }
    }
    // A miss is cached as -1 too, so a type without a template fails again without another search.
    _templateIndex.emplace(&type, index);
    return index;
}

template <class TBaseScreen>
std::vector<typename BaseScreensInstancesManager<TBaseScreen>::PoolItem>*
BaseScreensInstancesManager<TBaseScreen>::PoolListOf(const std::string& shortName) {
    for (auto& [name, list] : _poolsMap)
        if (name == shortName) return &list;
    return nullptr;
}

// The member definitions live in this source file, so each screen base in use needs its explicit
// instantiation here; another one would fail to link.
template class BaseScreensInstancesManager<StackScreen>;
template class BaseScreensInstancesManager<QueueScreen>;

}  // namespace Zorbin::Navigation
