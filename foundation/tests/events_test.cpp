/*
 * Exercises an event that calls its listeners in the order they were added and passes them a
 * payload. The tests cover ordering, repeated and unknown listeners, removal during a call and
 * exceptions.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/utils/events.h"

using Utils::Events::Event;
using Utils::Events::InvokableEvent;

namespace {
// The owner pattern: the invokable form is private, the plain form is handed out.
class Checkbox {
  public:
    Event<bool>& OnStatusChange() { return _onStatusChange; }
    // The assignment inside the argument flips the state before the listeners run, so the first
    // Toggle sends true.
    void Toggle() { _onStatusChange.Invoke(_on = !_on); }

  private:
    bool _on = false;
    InvokableEvent<bool> _onStatusChange;
};
}  // namespace

TEST(Events, OwnerInvokesListenersInOrderWithPayload) {
    Checkbox box;
    std::vector<std::string> calls;
    box.OnStatusChange().AddListener([&](bool on) { calls.push_back(on ? "a:on" : "a:off"); });
    box.OnStatusChange().AddListener([&](bool on) { calls.push_back(on ? "b:on" : "b:off"); });
    box.Toggle();
    box.Toggle();
    EXPECT_EQ(calls, (std::vector<std::string>{"a:on", "b:on", "a:off", "b:off"}));
}

TEST(Events, AddedTwiceRemovedOnceStillCalledOnceAndSelfRemovalTakesEffectNextTime) {
    InvokableEvent<> event;
    int twice = 0, self = 0;
    Event<>::Listener counted = [&] { ++twice; };
    Event<>::Listener selfRemoving;
    // Declared first and assigned afterwards, because the body passes the variable itself to
    // RemoveListener.
    selfRemoving = [&] {
        ++self;
        event.RemoveListener(selfRemoving);
    };
    event.Invoke();  // no listener: nothing
    event.AddListener(counted);
    event.AddListener(counted);
    // Two adds less one removal leave one registration, so the two invocations bring twice to 2.
    // It would be 4 if nothing were removed and 0 if both were.
    event.RemoveListener(counted);
    event.RemoveListener([] {});  // never added
    event.AddListener(selfRemoving);
    event.Invoke();
    event.Invoke();
    EXPECT_EQ(twice, 2);
    EXPECT_EQ(self, 1);
}

TEST(Events, ThrowingListenerStopsTheRestOfThatInvocationOnly) {
    InvokableEvent<int> event;
    int later = 0;
    event.AddListener([](int v) {
        if (v == 1) throw std::runtime_error("listener failed");
    });
    event.AddListener([&](int) { ++later; });
    // The exception reaches the caller and the second listener is skipped, so later is still 0
    // here. Invoke(2) then raises it to 1.
    EXPECT_THROW(event.Invoke(1), std::runtime_error);
    event.Invoke(2);
    EXPECT_EQ(later, 1);
}
