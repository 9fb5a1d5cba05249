#pragma once
// Turning a navigator's active-screen events into awaitable waits (stack or queue navigators):
//
//     co_await Utils::NavigatorExtensions::AwaitEmpty(modalsNavigator);
//     auto main = co_await Utils::NavigatorExtensions::AwaitScreen<MainScreen>(sceneNavigator);
//
// Each pending wait holds one listener on the navigator's events, which it removes when it is
// satisfied. There is no time-out; a wait whose navigator goes before it is satisfied never
// completes (its awaiters are dropped, see async/task.h).
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "async/cancellation.h"
#include "async/completion_source.h"
#include "async/exceptions.h"
#include "async/task.h"
#include "async/when_any.h"
#include "ui/navigation/base_navigator.h"

namespace Utils::NavigatorExtensions {

namespace Detail {

// One listener that completes a source with the first event `match` accepts, then unregisters.
template <class T, class R>
class ActiveScreenWait final : public std::enable_shared_from_this<ActiveScreenWait<T, R>> {
  public:
    using Navigator = Zorbin::Navigation::BaseNavigator<T>;
    using Match = std::function<std::optional<R>(const Engine::Ref<T>&)>;
    using Listener = typename Navigator::Listener;

    static Async::Task<R> Start(Navigator& navigator, Match match) {
        auto wait = std::make_shared<ActiveScreenWait>(std::move(match));
        wait->_navigator = navigator.weak_from_this();
        auto result = wait->_source.Task();
        // The listener owns the wait; the wait keeps the listener to unregister it, a cycle that
        // ends when the wait is satisfied or its navigator goes.
        wait->_listener =
            Listener([wait](Zorbin::Navigation::NavigationEvent<T> event) { wait->Handle(event); });
        wait->_navigatorGone =
            navigator.LifetimeToken().Register([weak = std::weak_ptr<ActiveScreenWait>(wait)] {
                if (auto alive = weak.lock()) alive->_listener = {};
            });
        navigator.EventsProvider().AddOnActiveScreenChangeListener(wait->_listener);
        return result;
    }

    explicit ActiveScreenWait(Match match) : _match(std::move(match)) {}

  private:
    void Handle(const Zorbin::Navigation::NavigationEvent<T>& event) {
        auto result = _match(event.screen);
        if (!result) return;
        auto keep = this->shared_from_this();
        Listener listener = std::exchange(_listener, {});
        if (auto navigator = _navigator.lock())
            navigator->EventsProvider().RemoveOnActiveScreenChangeListener(listener);
        _navigatorGone.Dispose();
        _source.TrySetResult(std::move(*result));
    }

    Match _match;
    std::weak_ptr<Navigator> _navigator;
    Async::CompletionSource<R> _source;
    Listener _listener;
    Async::CancellationTokenRegistration _navigatorGone;
};

template <class TAwaitScreen, class T>
std::optional<Engine::Ref<TAwaitScreen>> AsAwaited(const Engine::Ref<T>& screen) {
    auto strong = screen.Lock();
    if (auto* awaited = dynamic_cast<TAwaitScreen*>(strong.get())) return Engine::Ref<TAwaitScreen>(awaited);
    return std::nullopt;
}

inline Async::Task<> Discard(Async::Task<bool> wait) {
    co_await wait;
}

template <class R>
Async::Task<R> RaceCancellation(Async::Task<R> inner, Async::CancellationToken token, bool throwOnError) {
    if (inner.IsCompleted() || !token.CanBeCanceled()) co_return co_await inner;
    auto cancelled = std::make_shared<Async::CompletionSource<R>>();
    auto cancelledTask = cancelled->Task();
    auto registration = token.Register([cancelled] { cancelled->TrySetResult(R{}); });
    auto [index, screen] = co_await Async::WhenAny(inner, cancelledTask);
    if (index == 0) co_return screen;
    if (throwOnError) throw Async::OperationCanceledException();
    co_return R{};
}

}  // namespace Detail

// Each wait comes in three forms: on a navigator reference with its screen base deduced or
// named (`AwaitEmpty<StackScreen>(*navigator)`), and on a shared navigator, of the concrete type
// or the base of the named screen type (`AwaitScreen<MainScreen, StackScreen>(navigator)`).

template <class TScreenType>
using NavigatorOf = Zorbin::Navigation::BaseNavigator<TScreenType>;

// Completes when the navigator has no current screen: at once when it has none, else at the first
// event that names none.
template <class TScreenType>
Async::Task<> AwaitEmpty(NavigatorOf<TScreenType>& navigator) {
    using T = TScreenType;
    if (!navigator.Current().IsAssigned()) return Async::CompletedTask();
    auto emptied = Detail::ActiveScreenWait<T, bool>::Start(
        navigator, [](const Engine::Ref<T>& screen) -> std::optional<bool> {
            if (screen.IsAssigned()) return std::nullopt;
            return true;
        });
    return Detail::Discard(std::move(emptied));
}
template <class TScreenType>
Async::Task<> AwaitEmpty(const std::shared_ptr<NavigatorOf<TScreenType>>& navigator) {
    return AwaitEmpty<TScreenType>(*navigator);
}
template <class TNavigator>
Async::Task<> AwaitEmpty(const std::shared_ptr<TNavigator>& navigator) {
    return AwaitEmpty<typename TNavigator::ScreenBase>(*navigator);
}

// The first screen of type TAwaitScreen (or derived from it) that is, or becomes, the navigator's
// current screen. Covered or waiting screens of that type do not count.
template <class TAwaitScreen, class TScreenType>
Async::Task<Engine::Ref<TAwaitScreen>> AwaitScreen(NavigatorOf<TScreenType>& navigator) {
    using T = TScreenType;
    if (auto current = Detail::AsAwaited<TAwaitScreen>(navigator.Current()))
        return Async::Task<Engine::Ref<TAwaitScreen>>::FromResult(*current);
    return Detail::ActiveScreenWait<T, Engine::Ref<TAwaitScreen>>::Start(navigator,
                                                                         &Detail::AsAwaited<TAwaitScreen, T>);
}
template <class TAwaitScreen, class TScreenType>
Async::Task<Engine::Ref<TAwaitScreen>> AwaitScreen(
    const std::shared_ptr<NavigatorOf<TScreenType>>& navigator) {
    return AwaitScreen<TAwaitScreen, TScreenType>(*navigator);
}
template <class TAwaitScreen, class TNavigator>
Async::Task<Engine::Ref<TAwaitScreen>> AwaitScreen(const std::shared_ptr<TNavigator>& navigator) {
    return AwaitScreen<TAwaitScreen, typename TNavigator::ScreenBase>(*navigator);
}

// As above, or ends when `token` is cancelled first: with OperationCanceledException when
// `throwOnError`, else with an absent screen. The inner wait goes on until a matching screen
// shows up, then unregisters; its result is dropped.
template <class TAwaitScreen, class TScreenType>
Async::Task<Engine::Ref<TAwaitScreen>> AwaitScreen(NavigatorOf<TScreenType>& navigator,
                                                   Async::CancellationToken token, bool throwOnError) {
    return Detail::RaceCancellation(AwaitScreen<TAwaitScreen, TScreenType>(navigator), std::move(token),
                                    throwOnError);
}
template <class TAwaitScreen, class TScreenType>
Async::Task<Engine::Ref<TAwaitScreen>> AwaitScreen(const std::shared_ptr<NavigatorOf<TScreenType>>& navigator,
                                                   Async::CancellationToken token, bool throwOnError) {
    return AwaitScreen<TAwaitScreen, TScreenType>(*navigator, std::move(token), throwOnError);
}
template <class TAwaitScreen, class TNavigator>
Async::Task<Engine::Ref<TAwaitScreen>> AwaitScreen(const std::shared_ptr<TNavigator>& navigator,
                                                   Async::CancellationToken token, bool throwOnError) {
    return AwaitScreen<TAwaitScreen, typename TNavigator::ScreenBase>(*navigator, std::move(token),
                                                                      throwOnError);
}

}  // namespace Utils::NavigatorExtensions
