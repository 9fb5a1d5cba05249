/*
 * Checks the observable value and the helpers that turn a stream into an awaitable task. The value
 * tests fix when listeners are called and with which pair of new and old value, also when a
 * listener sets the value again. The stream tests check that a task completes with the first
 * fitting value and then leaves the stream.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/testing/virtual_loop.h"
#include "foundation/utils/observable_extensions.h"
#include "foundation/utils/observable_value.h"
#include "rx/subject.h"

using Utils::ObservableValues::ObservableValue;

TEST(ObservableValue, SetStoresAlwaysAndNotifiesOnlyChanges) {
    ObservableValue<std::string> value("a");
    std::vector<std::pair<std::string, std::string>> calls;
    value.Set("a");  // no listeners: stored, nothing compared
    value.AddOnChangeListener([&](const std::string& n, const std::string& o) { calls.emplace_back(n, o); });
    value.Set("a");
    value.Set("b");
    EXPECT_EQ(value.Value(), "b");
    // Pairs are new value first, then old. The repeated "a" leaves no entry.
    EXPECT_EQ(calls, (std::vector<std::pair<std::string, std::string>>{{"b", "a"}}));
}

TEST(ObservableValue, ListenerSettingAgainDoesNotRewriteWhatLaterListenersHear) {
    ObservableValue<int> value(0);
    std::vector<std::pair<int, int>> second;
    value.AddOnChangeListener([&](const int& n, const int&) {
        // The inner Set runs while Set(1) is still notifying, so the second listener hears 2 after
        // 1 first and then 1 after 0 from the outer call. The outer call must pass on its own
        // pair, although the stored value is already 2. The condition keeps the listener from
        // calling itself without end.
        if (n == 1) value.Set(2);
    });
    value.AddOnChangeListener([&](const int& n, const int& o) { second.emplace_back(n, o); });
    value.Set(1);
    EXPECT_EQ(value.Value(), 2);
    EXPECT_EQ(second, (std::vector<std::pair<int, int>>{{2, 1}, {1, 0}}));
}

TEST(ObservableExtensions, AsAwaitableTakesTheFirstValueAndLetsGo) {
    Engine::Testing::VirtualLoop loop;
    Rx::Subject<int> stream;
    auto first = Utils::ObservableExtensions::AsAwaitable<int>(stream);
    EXPECT_FALSE(first.IsCompleted());
    stream.OnNext(4);
    // The 4 has already completed the task, so this value must not replace the result.
    stream.OnNext(5);
    EXPECT_EQ(first.GetResult(), 4);
    EXPECT_FALSE(stream.HasObservers());
}

TEST(ObservableExtensions, AwaitValueIgnoresOthersAndReplayCompletesAtOnce) {
    Engine::Testing::VirtualLoop loop;
    Rx::Subject<int> stream;
    auto two = Utils::ObservableExtensions::AwaitValue<int>(stream, 2);
    stream.OnNext(1);
    EXPECT_FALSE(two.IsCompleted());
    stream.OnNext(2);
    stream.OnNext(3);
    EXPECT_EQ(two.GetResult(), 2);

    Rx::BehaviorSubject<bool> focus(true);
    // The subject hands over its current value during the subscription itself, so the task is
    // complete before the call returns. The subscription still has to be released, which the last
    // check confirms.
    auto focused = Utils::ObservableExtensions::AwaitValue<bool>(focus, true);
    EXPECT_TRUE(focused.GetResult());
    EXPECT_FALSE(focus.HasObservers());
}
