/*
 * Checks when two Delegates count as equal and how ListenerList relies on that equality to remove
 * listeners. It also fixes what happens when listeners change the list or throw while it is being
 * invoked.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/delegate.h"
#include "engine/listener_list.h"

using Engine::Delegate;
using Engine::ListenerList;

namespace {
struct Counter {
    int hits = 0;
    void Hit() { ++hits; }
    void Other() {}
};
}  // namespace

// Member delegates are equal when both object and method match. A lambda has no such identity: a
// copy of the delegate equals it, but wrapping the same lambda again gives a different one, so
// callers must keep the delegate to remove it later.
TEST(Delegate, IdentityOfMemberAndLambdaForms) {
    Counter a, b;
    EXPECT_TRUE((Delegate<void()>(&a, &Counter::Hit) == Delegate<void()>(&a, &Counter::Hit)));
    EXPECT_FALSE((Delegate<void()>(&a, &Counter::Hit) == Delegate<void()>(&b, &Counter::Hit)));
    EXPECT_FALSE((Delegate<void()>(&a, &Counter::Hit) == Delegate<void()>(&a, &Counter::Other)));
    auto lambda = [] {};
    Delegate<void()> first(lambda), copy = first, second(lambda);
    EXPECT_TRUE(first == copy);
    EXPECT_FALSE(first == second);
    EXPECT_TRUE(Delegate<void()>() == Delegate<void()>(nullptr));
    EXPECT_THROW(Delegate<void()>()(), std::bad_function_call);
}

TEST(ListenerList, CallsSnapshotInInsertionOrder) {
    ListenerList<void(int)> list;
    std::vector<std::string> calls;
    Delegate<void(int)> second = [&](int) { calls.push_back("second"); };
    Delegate<void(int)> late = [&](int) { calls.push_back("late"); };
    // Declared after `second` and `late` because it refers to both. Its changes affect the list,
    // not the invocation that is running.
    Delegate<void(int)> first = [&](int v) {
        calls.push_back("first" + std::to_string(v));
        list.Remove(second);  // still called in this invocation
        list.Add(late);       // called from the next one on
    };
    list.Add(first);
    list.Add(second);
    list.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first1", "second"}));
    calls.clear();
    // Otherwise `first` would run again in the next invocation and add its own entry to the calls.
    list.Remove(first);
    list.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

TEST(ListenerList, RemovesLastOccurrenceAndIgnoresUnknownAndEmpty) {
    ListenerList<void()> list;
    Counter c;
    Delegate<void()> hit(&c, &Counter::Hit);
    list.Add(hit);
    list.Add(hit);
    // An empty delegate is not stored, so the count stays at 2.
    list.Add(Delegate<void()>());
    EXPECT_EQ(list.Count(), 2u);
    // A newly built but equal delegate finds the entry, and one call removes just one of the two
    // duplicates.
    EXPECT_TRUE(list.Remove(Delegate<void()>(&c, &Counter::Hit)));
    EXPECT_FALSE(list.Remove(Delegate<void()>([] {})));
    list.Invoke();
    EXPECT_EQ(c.hits, 1);
    list.Remove(hit);
    EXPECT_TRUE(list.Empty());
}

TEST(ListenerList, ThrowingListenerStopsOnlyThatInvocation) {
    ListenerList<void()> list;
    int after = 0;
    bool fail = true;
    // Captures `fail` by reference, so the same listener can be made to succeed later, without
    // touching the list.
    list.Add([&] {
        if (fail) throw std::runtime_error("boom");
    });
    list.Add([&] { ++after; });
    EXPECT_THROW(list.Invoke(), std::runtime_error);
    EXPECT_EQ(after, 0);
    fail = false;
    list.Invoke();
    EXPECT_EQ(after, 1);
}
