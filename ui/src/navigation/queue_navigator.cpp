/*
 * Shows queued screens one at a time: the head of `_screensQueue` is active and later arrivals
 * wait inactive behind it. Enqueue shows a screen at once only when the queue was empty, and
 * Dequeue drops the head, starts its leaving steps and brings up the next. Both announce the
 * change through `_eventsProvider` before showing anything, then check that the screen is still
 * the head, because a listener may alter the queue in between.
 */
#include "ui/navigation/queue_navigator.h"

#include "engine/exceptions.h"
#include "lifecycle_steps.h"

namespace Zorbin::Navigation {

using Detail::Step;

QueueNavigator::QueueNavigator(std::shared_ptr<Di::Container> diContainer,
                               std::shared_ptr<QueueScreensInstancesManager> screensInstancesManager)
    : BaseNavigator(std::move(screensInstancesManager)), _diContainer(std::move(diContainer)) {
    if (!_diContainer) throw System::ArgumentNullException("A queue navigator needs its container");
}

Engine::Ref<QueueScreen> QueueNavigator::Current() const {
    const ScreensQueueItem* head = _screensQueue.Current();
    return head ? head->Screen : Engine::Ref<QueueScreen>();
}

Engine::Ref<QueueScreen> QueueNavigator::Enqueue(const ScreenType& type,
                                                 const ContextDecorator& contextDecorator) {
    auto screen = GetInstanceFor(type, _diContainer->CreateSubContainer(), contextDecorator);
    auto instance = screen.Lock();
    instance->SetNavigator(Self());
    instance->Transform().SetAsLastSibling();
    // Read before the new screen goes in, since afterwards the count is never zero and the first
    // screen would not be shown.
    const bool hadHead = _screensQueue.Count() > 0;
    _screensQueue.Enqueue(screen);
    if (!hadHead) {
        _eventsProvider.HandleActiveScreenChange(screen);
        // A listener may have removed the screen again (a flow resumed by the event); it is not shown then.
        if (_screensQueue.IndexOf(screen) != 0) return screen;
        instance->GameObject().SetActive(true);
        Step(screen, &BaseScreen::OnAppear, [screen] { Step(screen, &BaseScreen::OnBecameActive, nullptr); });
    } else {
        instance->GameObject().SetActive(false);
    }
    return screen;
}

void QueueNavigator::Dequeue() {
    auto removed = _screensQueue.Dequeue();
    std::weak_ptr<QueueNavigator> weak = Self();
    // The leaving steps may finish after the navigator is gone, so they hold it weakly and release
    // the instance only if it still exists.
    Step(removed, &BaseScreen::OnDisappear, [weak, removed] {
        Step(removed, &BaseScreen::OnBecameInactive, [weak, removed] {
            if (auto self = weak.lock()) self->ReleaseInstance(removed);
        });
    });
    auto next = Current();
    _eventsProvider.HandleActiveScreenChange(next);
    // This also covers an emptied queue: `Current()` then gives an unassigned reference, for which
    // IndexOf returns -1.
    if (_screensQueue.IndexOf(next) != 0) return;
    if (auto shown = next.Lock()) {
        shown->GameObject().SetActive(true);
        Step(next, &BaseScreen::OnAppear, [next] { Step(next, &BaseScreen::OnBecameActive, nullptr); });
    }
}

bool QueueNavigator::Dequeue(const Engine::Ref<QueueScreen>& screen) {
    const int index = _screensQueue.IndexOf(screen);
    if (index < 0) return false;
    if (index == 0) {
        Dequeue();
        return true;
    }
    // A screen behind the head was never shown by this navigator, so it is released without the
    // disappear steps and without an event.
    _screensQueue.Remove(screen);
    ReleaseInstance(screen);
    return true;
}

std::shared_ptr<QueueNavigator> QueueNavigator::Self() {
    return std::static_pointer_cast<QueueNavigator>(shared_from_this());
}

}  // namespace Zorbin::Navigation
