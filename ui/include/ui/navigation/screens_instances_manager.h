#pragma once
// Turns a request for a screen type into a live screen: finds the first of the navigator's
// templates whose screen fits the type, creates a copy under the navigator's root in the right
// container after applying the caller's context decorator, and keeps released poolable screens,
// deactivated, for reuse.
//
//                        non-poolable                        poolable
//   injected from        the child container of this stay    always the manager's own container
//   parameters           through the context decorator       none: a decorator is refused
//   injection            once, at creation                   once, at first creation
//   on release           destroyed (end of frame)            deactivated, entry marked unused
//
// Pool lists are keyed by the requested type's short name (two screen types that share a short
// name share a list) and only grow: a type's list holds as many entries as the largest number of
// its instances in use at once.
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "di/container.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/ref.h"
#include "ui/navigation/navigation_types.h"
#include "ui/navigation/queue_screen.h"
#include "ui/navigation/screen_template.h"
#include "ui/navigation/screen_type.h"
#include "ui/navigation/stack_screen.h"

namespace Zorbin::Navigation {

template <class TScreen>
struct ScreenInstancePoolItem {
    explicit ScreenInstancePoolItem(Engine::Ref<TScreen> instance) : Instance(std::move(instance)) {}

    bool InUse = false;
    Engine::Ref<TScreen> Instance;
};

// TBaseScreen is StackScreen or QueueScreen.
template <class TBaseScreen>
class BaseScreensInstancesManager {
  public:
    using PoolItem = ScreenInstancePoolItem<TBaseScreen>;

    // `container` is the navigator's own container; screens are created under `transformRoot`.
    BaseScreensInstancesManager(std::shared_ptr<Di::Container> container,
                                std::vector<ScreenTemplate> screensPrefabs,
                                Engine::Ref<Engine::RectTransform> transformRoot);
    virtual ~BaseScreensInstancesManager() = default;
    BaseScreensInstancesManager(const BaseScreensInstancesManager&) = delete;
    BaseScreensInstancesManager& operator=(const BaseScreensInstancesManager&) = delete;

    // An unused pooled instance (not injected again, its state kept from its earlier use), or a
    // new one. `container` is the child container the navigator made for this screen; the
    // decorator may be empty. Fails with "Context decorator cannot be applied to poolable screen
    // instance " (a pooled one exists) or "...instance: " (a new poolable one would be made), or
    // "Cannot found screen of type: ", each followed by the type's full name.
    template <class TScreen>
    Engine::Ref<TScreen> GetInstanceFor(std::shared_ptr<Di::Container> container,
                                        const ContextDecorator& contextDecorator) {
        static_assert(std::is_base_of_v<TBaseScreen, TScreen>,
                      "the navigator does not hold this kind of screen");
        auto instance = GetInstanceFor(ScreenType::Of<TScreen>(), std::move(container), contextDecorator);
        return Engine::Ref<TScreen>(static_cast<TScreen*>(instance.Get()));
    }
    Engine::Ref<TBaseScreen> GetInstanceFor(const ScreenType& type, std::shared_ptr<Di::Container> container,
                                            const ContextDecorator& contextDecorator);

    // A poolable screen found in the pool is deactivated and kept; any other is destroyed.
    void ReleaseInstance(const Engine::Ref<TBaseScreen>& screen);

    const std::shared_ptr<Di::Container>& Container() const noexcept { return _container; }

  protected:
    // Marks the entry used and activates its screen's object.
    virtual void SetPullItemAsUsed(PoolItem& item);
    // Marks the entry unused and deactivates its screen's object.
    virtual void SetPullItemAsUnused(PoolItem& item);

    Engine::Ref<TBaseScreen> CreatePrefabOf(const ScreenType& type, std::shared_ptr<Di::Container> container,
                                            const ContextDecorator& contextDecorator);
    // The first unused entry of the type's list, or null.
    PoolItem* GetUnusedPooledScreen(const ScreenType& type);
    PoolItem& AddScreenToPool(const ScreenType& type, Engine::Ref<TBaseScreen> screen);
    [[noreturn]] void ThrowPoolableContextDecoratorException(const ScreenType& type) const;

  private:
    // The index of the first template that fits, or -1; remembered per type.
    std::ptrdiff_t TemplateIndexFor(const ScreenType& type);
    std::vector<PoolItem>* PoolListOf(const std::string& shortName);

    std::shared_ptr<Di::Container> _container;
    std::vector<ScreenTemplate> _screensPrefabs;
    Engine::Ref<Engine::RectTransform> _transformRoot;
    // In the order the lists were made.
    std::vector<std::pair<std::string, std::vector<PoolItem>>> _poolsMap;
    std::unordered_map<const ScreenType*, std::ptrdiff_t> _templateIndex;
};

extern template class BaseScreensInstancesManager<StackScreen>;
extern template class BaseScreensInstancesManager<QueueScreen>;

class StackScreensInstancesManager : public BaseScreensInstancesManager<StackScreen> {
  public:
    using BaseScreensInstancesManager<StackScreen>::BaseScreensInstancesManager;
};

class QueueScreensInstancesManager : public BaseScreensInstancesManager<QueueScreen> {
  public:
    using BaseScreensInstancesManager<QueueScreen>::BaseScreensInstancesManager;
};

}  // namespace Zorbin::Navigation
