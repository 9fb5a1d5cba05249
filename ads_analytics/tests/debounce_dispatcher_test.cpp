/*
 * Checks on a virtual clock when debounced actions run. In a burst of new actions the last one
 * replaces those before it, while one kept action dispatched repeatedly runs once for each
 * dispatch.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ads_analytics/quillo/debounce_dispatcher.h"
#include "engine/testing/virtual_loop.h"

namespace {

using QuilloSdk::Core::DebounceDispatcher;

// Loop step in seconds. A run can land a step or so late, hence the tolerance of two steps below.
constexpr double kStep = 0.01;

TEST(DebounceDispatcher, NewActionsInABurstRunOnlyTheLastOneADebounceAfterIt) {
    Engine::Testing::VirtualLoop loop;
    DebounceDispatcher dispatcher(200);
    std::vector<std::pair<int, double>> runs;
    double lastDispatch = 0;
    for (int i = 1; i <= 5; ++i) {
        lastDispatch = loop.Clock().Now();
        // Each lambda becomes a new action. Dispatches come 0.05 s apart, inside the 200 ms delay,
        // so each cancels the one before.
        dispatcher.Dispatch([&runs, &loop, i] { runs.emplace_back(i, loop.Clock().Now()); });
        loop.RunFor(0.05, kStep);
    }
    loop.RunFor(0.5, kStep);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].first, 5);
    EXPECT_NEAR(runs[0].second - lastDispatch, 0.2, 2 * kStep);
}

TEST(DebounceDispatcher, AKeptActionDispatchedAgainRunsEveryTime) {
    Engine::Testing::VirtualLoop loop;
    DebounceDispatcher dispatcher(200);
    int runs = 0;
    DebounceDispatcher::Action kept([&runs] { ++runs; });
    for (int i = 0; i < 5; ++i) {
        dispatcher.Dispatch(kept);
        loop.RunFor(0.05, kStep);
    }
    loop.RunFor(0.5, kStep);
    EXPECT_EQ(runs, 5);
}

TEST(DebounceDispatcher, APendingRunOutlivesItsDispatcher) {
    Engine::Testing::VirtualLoop loop;
    int runs = 0;
    {
        // Destroyed with its run still pending, so that run must not need the dispatcher.
        DebounceDispatcher dispatcher(100);
        dispatcher.Dispatch([&runs] { ++runs; });
    }
    loop.RunFor(0.3, kStep);
    EXPECT_EQ(runs, 1);
}

}  // namespace
