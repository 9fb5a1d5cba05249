#pragma once
// What the stack and the queue navigator share: the instances manager, the active-screen events,
// close requests and the generic NavigateTo / Back.
//
// Navigators are owned by std::shared_ptr (the container makes them); screens hold them weakly.
// Their operations return as soon as they have started the screens' lifecycle callbacks; the
// callbacks may go on after the call. Main thread only; operations are not queued against each
// other, and a pending callback acts on the state it finds when it runs.
#include <memory>
#include <type_traits>
#include <unordered_map>

#include "async/cancellation.h"
#include "async/completion_source.h"
#include "async/task.h"
#include "ui/navigation/navigation_events.h"
#include "ui/navigation/navigation_types.h"
#include "ui/navigation/screen_type.h"
#include "ui/navigation/screens_instances_manager.h"

namespace Zorbin::Navigation {

// The same screen as a TScreen; the caller knows it is one.
template <class TScreen, class T>
Engine::Ref<TScreen> ScreenAs(const Engine::Ref<T>& screen) {
    auto strong = screen.Lock();
    return Engine::Ref<TScreen>(static_cast<TScreen*>(strong.get()));
}

template <class T>
class BaseNavigator : public std::enable_shared_from_this<BaseNavigator<T>> {
  public:
    using ScreenBase = T;
    using Listener = typename INavigationEventsProvider<T>::Listener;

    // A pending close request: its awaiter and the active-screen listener that completes it.
    struct CloseDelegate {
        Async::CompletionSource<> Awaiter;
        Listener Action;
    };

    explicit BaseNavigator(std::shared_ptr<BaseScreensInstancesManager<T>> screensInstancesManager);
    virtual ~BaseNavigator();
    BaseNavigator(const BaseNavigator&) = delete;
    BaseNavigator& operator=(const BaseNavigator&) = delete;

    // The current screen, absent when there is none.
    virtual Engine::Ref<T> Current() const = 0;
    virtual INavigationEventsProvider<T>& EventsProvider() = 0;
    // Closes the current screen the navigator's own way.
    virtual void Back() = 0;

    // Opens a screen of type TScreen the navigator's own way and returns it.
    template <class TScreen>
    Engine::Ref<TScreen> NavigateTo(const ContextDecorator& contextDecorator = {}) {
        static_assert(std::is_base_of_v<T, TScreen>, "the navigator does not hold this kind of screen");
        return ScreenAs<TScreen>(NavigateTo(ScreenType::Of<TScreen>(), contextDecorator));
    }
    virtual Engine::Ref<T> NavigateTo(const ScreenType& type, const ContextDecorator& contextDecorator) = 0;

    // Completes once the navigator has called Back() for the screen: at once when it is current,
    // otherwise as soon as it becomes current again. A second request for the same screen shares
    // the first one. Throws System::ArgumentNullException without a screen.
    Async::Task<> CreateCloseRequest(const Engine::Ref<T>& screenToClose);

    // Cancelled when the navigator goes: waits on its events end then.
    Async::CancellationToken LifetimeToken() const { return _lifetime.Token(); }

  protected:
    Engine::Ref<T> GetInstanceFor(const ScreenType& type, std::shared_ptr<Di::Container> container,
                                  const ContextDecorator& contextDecorator) {
        return _screensInstancesManager->GetInstanceFor(type, std::move(container), contextDecorator);
    }
    void ReleaseInstance(const Engine::Ref<T>& instance) {
        _screensInstancesManager->ReleaseInstance(instance);
    }
    Listener CreateCloseDelegate(const Engine::Ref<T>& screen);

    bool IsCurrent(const Engine::Ref<T>& screen) const {
        auto current = Current();
        return current.IsAlive() && current.Identity() == screen.Identity();
    }

    std::shared_ptr<BaseScreensInstancesManager<T>> _screensInstancesManager;
    std::unordered_map<const Engine::Object*, CloseDelegate> _closeDelegates;

  private:
    Async::CancellationTokenSource _lifetime;
};

extern template class BaseNavigator<StackScreen>;
extern template class BaseNavigator<QueueScreen>;

}  // namespace Zorbin::Navigation
