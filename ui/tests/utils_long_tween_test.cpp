/*
 * Checks a tween that counts a 64-bit integer towards an end value, optionally in whole steps of a
 * given grade. The fixture plays the counter: the tween reads `shown` through one callback and
 * writes through `Show`, which also records every value. Tests advance virtual time and then
 * examine the recorded course, not just the final number.
 */
#include <gmock/gmock.h>

#include <cstdint>
#include <vector>

#include "engine/exceptions.h"
#include "engine/testing/virtual_loop.h"
#include "tween/tween.h"
#include "ui/utils/long_tween_extensions.h"

using Utils::LongTweenExtensions;

namespace {

// A counter shown on screen: the tween reads and writes it.
class CounterTweenTest : public ::testing::Test {
  public:
    Tween::SequencePtr CountTo(std::int64_t end, float seconds, int grade) {
        // Both callbacks capture the fixture, so the tween must not be stepped after the fixture
        // is gone.
        return LongTweenExtensions::To([this] { return shown; }, [this](std::int64_t v) { Show(v); }, end,
                                       seconds, grade);
    }
    // Leaves the grade to the default of `To`.
    Tween::SequencePtr CountTo(std::int64_t end, float seconds) {
        return LongTweenExtensions::To([this] { return shown; }, [this](std::int64_t v) { Show(v); }, end,
                                       seconds);
    }
    void Show(std::int64_t value) {
        shown = value;
        values.push_back(value);
    }

    Engine::Testing::VirtualLoop loop;
    std::int64_t shown = 0;
    std::vector<std::int64_t> values;
};

TEST_F(CounterTweenTest, AGradedCountMovesInWholeGradesUntilItIsWithinOneOfTheEnd) {
    shown = 1000;
    auto sequence = CountTo(1105, 1, 10);
    loop.RunFor(1.1);
    EXPECT_TRUE(sequence->IsComplete());
    // Makes sure the loop below has a real course to examine, not just a jump to the end.
    ASSERT_GE(values.size(), 10u);
    EXPECT_EQ(values.back(), 1105);
    std::int64_t previous = 1000;
    for (std::int64_t v : values) {
        EXPECT_GE(v, 1000);
        EXPECT_LE(v, 1105);
        // While at least a whole grade is left, each change must be a multiple of 10: from 1000 to
        // 1040 passes, to 1043 fails. From 1096 on, fewer than 10 remain and other steps are
        // allowed.
        if (1105 - v >= 10) {
            EXPECT_EQ((v - previous) % 10, 0) << v << " after " << previous;
        }
        previous = v;
    }
    // Somewhere within the last grade it showed values that are not a whole grade on.
    EXPECT_THAT(values, ::testing::Contains(::testing::Lt(1105)));
}

TEST_F(CounterTweenTest, CountsDownAndWithoutAGradeShowsEveryValueItReaches) {
    shown = 500;
    // The returned sequence is dropped, and the count still runs to its end without anyone holding
    // it.
    CountTo(-20, 0.5f);
    loop.RunFor(0.6);
    EXPECT_EQ(values.back(), -20);
    // Equal neighbours are allowed, since a frame may reach no new number.
    for (std::size_t i = 1; i < values.size(); ++i) EXPECT_LE(values[i], values[i - 1]);
    // Start and end are both multiples of 10, so a value that is not one proves that the count was
    // not graded by 10.
    EXPECT_THAT(values, ::testing::Contains(
                            ::testing::Not(::testing::Truly([](std::int64_t v) { return v % 10 == 0; }))));
}

TEST_F(CounterTweenTest, AValueOutsideTheRangeFromTheCallsStartToTheEndShowsTheEnd) {
    shown = 100;
    // The allowed range, 100 to 200, is fixed by this call, before the counter drops.
    CountTo(200, 1, 1);
    // The counter dropped before the tween's first step, so the tween runs from 50; what it
    // reaches below 100 is shown as the end.
    shown = 50;
    loop.RunFor(0.05);
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.front(), 200);
    loop.RunFor(1);
    EXPECT_EQ(values.back(), 200);
    for (std::int64_t v : values) {
        EXPECT_GE(v, 100);
        EXPECT_LE(v, 200);
    }
}

TEST_F(CounterTweenTest, TheReturnedSequenceControlsTheCount) {
    shown = 0;
    // The end does not fit into 32 bits and has no exact single precision form, so landing on it
    // precisely shows that it is kept as a 64-bit integer.
    auto sequence = CountTo(1'000'000'000'000, 2, 1000);
    sequence->Pause();
    loop.RunFor(1);
    EXPECT_TRUE(values.empty());
    // Finishes the count with no loop time passing, even though the sequence is paused.
    sequence->Complete();
    EXPECT_EQ(shown, 1'000'000'000'000);
}

TEST_F(CounterTweenTest, AGradeBelowOneIsRefused) {
    // The refusal comes from the call itself, before any time passes.
    EXPECT_THROW(CountTo(10, 1, 0), System::ArgumentOutOfRangeException);
    EXPECT_TRUE(Utils::TweenUtils::To([] { return std::int64_t{0}; }, [](std::int64_t) {}, 5, 1, 1));
}

}  // namespace
