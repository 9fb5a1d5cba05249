#pragma once
// Runs an action a fixed time after it was dispatched unless another action was dispatched in
// between, so that a burst of changes made with new actions is written once. Actions compare by
// identity (Engine::Delegate): dispatching one kept action again never cancels it.
#include <memory>

#include "engine/delegate.h"

namespace QuilloSdk::Core {

class DebounceDispatcher {
  public:
    using Action = Engine::Delegate<void()>;

    explicit DebounceDispatcher(int debounceMs);

    // Returns at once; the action runs on the player loop `debounceMs` of unscaled time later
    // (a paused game still saves). Pending runs outlive the dispatcher.
    void Dispatch(Action action);

    int DebounceMs() const { return _state->debounceMs; }

  private:
    struct State {
        int debounceMs = 0;
        Action prevDebouncedAction;
    };
    std::shared_ptr<State> _state;
};

}  // namespace QuilloSdk::Core
