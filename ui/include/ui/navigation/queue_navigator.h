#pragma once
// A queue of screens shown one at a time in arrival order: a screen enqueued while another shows
// waits, its object inactive, until every screen before it has been dequeued. A queued screen is
// created, injected and given its parameters when it is enqueued, always in a new child container
// of the navigator's own one. Callback orders:
//
//   Enqueue    onto an empty queue: event(new); new.OnAppear -> new.OnBecameActive. Otherwise
//              nothing until the screen reaches the head.
//   Dequeue    removed.OnDisappear -> removed.OnBecameInactive -> release; as soon as the
//              OnDisappear call returns (without waiting for it): event(next head or none),
//              next.OnAppear -> next.OnBecameActive.
// A screen that a listener removes again inside the event naming it is not shown afterwards.
//
// Dequeue() removes the head, whichever screen it is: for callers that mean the head. A flow or a
// screen that means its own screen (a loader it showed, a modal that closes itself) uses
// Dequeue(screen), which removes that instance wherever it stands, so it never takes out another
// flow's screen that happens to be showing.
//
// Dequeue() and Back() on an empty queue throw "Queue empty." before anything changes. A failure
// to get an instance leaves the queue unchanged.
#include <memory>
#include <type_traits>

#include "di/container.h"
#include "di/injection.h"
#include "ui/navigation/base_navigator.h"
#include "ui/navigation/screens_stack.h"

namespace Zorbin::Navigation {

class QueueNavigator final : public BaseNavigator<QueueScreen> {
  public:
    using Inject = Di::Args<Di::Container, QueueScreensInstancesManager>;

    QueueNavigator(std::shared_ptr<Di::Container> diContainer,
                   std::shared_ptr<QueueScreensInstancesManager> screensInstancesManager);

    // The screens in the queue, the showing one included.
    int QueueSize() const noexcept { return _screensQueue.Count(); }
    // The head: the showing screen.
    Engine::Ref<QueueScreen> Current() const override;
    INavigationEventsProvider<QueueScreen>& EventsProvider() override { return _eventsProvider; }

    template <class T>
    Engine::Ref<T> Enqueue(const ContextDecorator& contextDecorator = {}) {
        static_assert(std::is_base_of_v<QueueScreen, T>, "a queue holds queue screens");
        return ScreenAs<T>(Enqueue(ScreenType::Of<T>(), contextDecorator));
    }
    Engine::Ref<QueueScreen> Enqueue(const ScreenType& type, const ContextDecorator& contextDecorator);

    // Removes the head and shows the next screen.
    void Dequeue();
    // Removes this instance: the head as Dequeue() does; a waiting one, which has had no lifecycle
    // step yet, is released at once with no event. False (and nothing happens) when the screen is
    // not in the queue, for example because it was removed already.
    bool Dequeue(const Engine::Ref<QueueScreen>& screen);

    using BaseNavigator::NavigateTo;
    Engine::Ref<QueueScreen> NavigateTo(const ScreenType& type,
                                        const ContextDecorator& contextDecorator) override {
        return Enqueue(type, contextDecorator);
    }
    void Back() override { Dequeue(); }

    const std::shared_ptr<Di::Container>& Container() const noexcept { return _diContainer; }

  private:
    std::shared_ptr<QueueNavigator> Self();

    std::shared_ptr<Di::Container> _diContainer;
    ScreensQueue _screensQueue;
    NavigationEventsProvider<QueueScreen> _eventsProvider;
};

}  // namespace Zorbin::Navigation
