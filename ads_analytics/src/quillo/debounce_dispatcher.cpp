/*
 * Delays an action and runs it only if no different one was dispatched meanwhile. With a 500 ms
 * delay, A at 0 and B at 200, A wakes at 500 and is skipped; B runs at 700.
 */
#include "ads_analytics/quillo/debounce_dispatcher.h"

#include <chrono>
#include <utility>

#include "async/waits.h"

namespace QuilloSdk::Core {

DebounceDispatcher::DebounceDispatcher(int debounceMs) : _state(std::make_shared<State>()) {
    _state->debounceMs = debounceMs;
}

namespace {

// Shares ownership of the state, so the wait can outlive the dispatcher.
template <class State, class Action>
Async::Task<> RunWhenStill(std::shared_ptr<State> state, Action action) {
    co_await Async::Delay(std::chrono::milliseconds(state->debounceMs), /*ignoreTimeScale=*/true);
    if (state->prevDebouncedAction == action) action();
}

}  // namespace

void DebounceDispatcher::Dispatch(Action action) {
    _state->prevDebouncedAction = action;
    RunWhenStill(_state, std::move(action)).Forget();
}

}  // namespace QuilloSdk::Core
