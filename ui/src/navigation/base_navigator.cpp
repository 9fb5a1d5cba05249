/*
 * Lets a caller close a given screen even when it is not the current one. A current screen is
 * closed at once; for another, the request is stored under the screen's identity and a listener
 * waits until that screen becomes active, then goes back and completes the task. Repeated requests
 * for one screen share a single entry and task.
 */
#include "ui/navigation/base_navigator.h"

#include "engine/exceptions.h"

namespace Zorbin::Navigation {

template <class T>
BaseNavigator<T>::BaseNavigator(std::shared_ptr<BaseScreensInstancesManager<T>> screensInstancesManager)
    : _screensInstancesManager(std::move(screensInstancesManager)) {
    if (!_screensInstancesManager)
        throw System::ArgumentNullException("A navigator needs its instances manager");
}

template <class T>
BaseNavigator<T>::~BaseNavigator() {
    _lifetime.Cancel();
}

template <class T>
Async::Task<> BaseNavigator<T>::CreateCloseRequest(const Engine::Ref<T>& screenToClose) {
    if (!screenToClose.IsAssigned()) throw System::ArgumentNullException("A close request needs a screen");
    if (IsCurrent(screenToClose)) {
        Back();
        return Async::CompletedTask();
    }
    // Joins the pending request, so one activation leads to one Back() rather than several.
    if (auto pending = _closeDelegates.find(screenToClose.Identity()); pending != _closeDelegates.end())
        return pending->second.Awaiter.Task();

    CloseDelegate request{Async::CompletionSource<>(), CreateCloseDelegate(screenToClose)};
    // The task and the listener are copied out first because request is moved into the map next.
    auto awaiter = request.Awaiter.Task();
    auto listener = request.Action;
    _closeDelegates.emplace(screenToClose.Identity(), std::move(request));
    EventsProvider().AddOnActiveScreenChangeListener(std::move(listener));
    return awaiter;
}

template <class T>
typename BaseNavigator<T>::Listener BaseNavigator<T>::CreateCloseDelegate(const Engine::Ref<T>& screen) {
    // A weak pointer keeps the listener from extending the navigator's life. The navigator must be
    // owned by a shared_ptr; otherwise this pointer is empty and the listener returns without
    // acting.
    std::weak_ptr<BaseNavigator> weak = this->weak_from_this();
    // Holding the screen keeps its address from being reused while the request is pending.
    return Listener([weak, screen](NavigationEvent<T> event) {
        const Engine::Object* key = screen.Identity();
        if (!event.screen.IsAlive() || event.screen.Identity() != key) return;
        auto self = weak.lock();
        if (!self) return;
        auto pending = self->_closeDelegates.find(key);
        if (pending == self->_closeDelegates.end()) return;
        self->Back();
        // Back() may have changed the map; look the entry up again.
        pending = self->_closeDelegates.find(key);
        if (pending == self->_closeDelegates.end()) return;
        // Moved out so that the action and awaiter survive the erase. The awaiter is completed
        // last, when listener and entry are gone, so code resumed by it can make a new request for
        // the same screen.
        CloseDelegate request = std::move(pending->second);
        self->EventsProvider().RemoveOnActiveScreenChangeListener(request.Action);
        self->_closeDelegates.erase(pending);
        request.Awaiter.TrySetResult();
    });
}

// The member definitions live in this source file, so each screen type in use needs an explicit
// instantiation here; another type would fail to link.
template class BaseNavigator<StackScreen>;
template class BaseNavigator<QueueScreen>;

}  // namespace Zorbin::Navigation
