/*
 * Checks the timing rules of a single value tween: start, delay, easing, loops, callbacks and end.
 * Tweens read and write plain variables through getter and setter lambdas, and Step advances them
 * by exact frame lengths, so the expected values follow from elapsed time over duration. Start
 * values are read through the getter, so the variable has to be set before the moment the tween
 * reads it. Handles are kept in some tests to query a tween after it has finished.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tween/tween.h"
#include "tween_fixture.h"

using Tween::Ease;
using Tween::LoopType;

namespace {

class Tweener : public TweenTest {
  protected:
    // The lambdas in FloatTo capture this, so tweens act directly on this member and a test can
    // change it between frames.
    float value = 0;
    std::shared_ptr<Tween::ValueTweener<float>> FloatTo(float end, float duration) {
        return Tween::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
};

TEST_F(Tweener, ReachesItsEndValueExactlyAndIsKilled) {
    value = 0.1f;
    auto tween = FloatTo(0.7f, 0.3f);
    Step(0.1);
    EXPECT_GT(value, 0.1f);
    EXPECT_LT(value, 0.7f);
    Steps(2, 0.1);
    // Compared exactly: the last write has to be the end value itself, not an interpolated sum
    // that may be off by a rounding step.
    EXPECT_EQ(value, 0.7f);
    EXPECT_TRUE(tween->IsComplete());
    EXPECT_FALSE(tween->IsActive());
}

TEST_F(Tweener, EasesWithOutQuadUnlessToldOtherwise) {
    auto easedDefault = FloatTo(1, 1);
    float other = 0;
    auto linear =
        Tween::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1)->SetEase(Ease::Linear);
    Step(0.5);
    // OutQuad at half time is 1 - (1 - 0.5)^2 = 0.75, against 0.5 for the linear tween.
    EXPECT_FLOAT_EQ(value, 0.75f);
    EXPECT_FLOAT_EQ(other, 0.5f);
    EXPECT_EQ(easedDefault->EaseType(), Ease::OutQuad);
}

TEST_F(Tweener, ReadsItsStartValueWhenItStartsNotWhenMade) {
    auto tween = FloatTo(10, 1)->SetEase(Ease::Linear)->SetDelay(0.5f);
    value = 4;  // changed before the delay ran out
    Step(0.5);
    EXPECT_EQ(value, 4);
    Step(0.5);
    // The start was read as 4 once the delay ran out, so halfway is 4 + (10 - 4) * 0.5 = 7. A
    // start read at creation would give 5.
    EXPECT_FLOAT_EQ(value, 7);
}

TEST_F(Tweener, DelayHoldsTheTweenAndCarriesTheRestOfTheFrameOver) {
    int starts = 0;
    auto tween = FloatTo(1, 1)->SetEase(Ease::Linear)->SetDelay(0.3f)->OnStart([&] { ++starts; });
    Step(0.2);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(starts, 0);
    EXPECT_FALSE(tween->HasStarted());
    Step(0.2);  // 0.1 s past the delay
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(value, 0.1f, 1e-5f);
    // Reaches the end; OnStart must not run a second time.
    Step(0.9);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(starts, 1);
}

TEST_F(Tweener, FromShowsItsStartAtOnceAndPlaysToTheCurrentValue) {
    value = 5;
    // From swaps the ends: the given 2 becomes the start and the current 5 the end, so halfway is
    // 3.5.
    auto tween = FloatTo(2, 1)->SetEase(Ease::Linear)->SetDelay(1)->From();
    EXPECT_EQ(value, 2);  // before any frame
    Step(1);
    EXPECT_EQ(value, 2);  // still in its delay
    Step(0.5);
    EXPECT_FLOAT_EQ(value, 3.5f);
    Step(0.5);
    EXPECT_EQ(value, 5);
}

TEST_F(Tweener, FromAGivenValueAndRelativeForms) {
    value = 5;
    // Only the start is replaced. The tween runs from 1 to 8, halfway 4.5, and the earlier 5 plays
    // no part.
    FloatTo(8, 1)->SetEase(Ease::Linear)->From(1.0f);
    EXPECT_EQ(value, 1);
    Step(0.5);
    EXPECT_FLOAT_EQ(value, 4.5f);

    float other = 10;
    Tween::To([&] { return other; }, [&](float v) { other = v; }, 3.0f, 1)->SetEase(Ease::Linear)->From(true);
    EXPECT_EQ(other, 13);  // from current + 3 back to 10
    float late = 10;
    // The false argument holds back the immediate write, so the variable keeps 10 until the first
    // frame. From there it runs from 2 down to 0.
    Tween::To([&] { return late; }, [&](float v) { late = v; }, 0.0f, 1)->From(2.0f, false);
    EXPECT_EQ(late, 10);  // shown only when it starts
    Step(0.5);
    EXPECT_FLOAT_EQ(other, 11.5f);
    EXPECT_LT(late, 2);
}

TEST_F(Tweener, RelativeEndCountsFromTheStart) {
    value = 3;
    // The end is 3 + 2 = 5, so halfway is 4.
    FloatTo(2, 1)->SetRelative()->SetEase(Ease::Linear);
    Step(0.5);
    EXPECT_FLOAT_EQ(value, 4);
    Step(0.5);
    EXPECT_EQ(value, 5);
}

struct LoopCase {
    const char* name;
    LoopType type;
    int loops;
    // Times count from the tween's start and must ascend, because the test steps by the difference
    // between neighbours.
    std::vector<std::pair<double, float>> samples;  // time, value
    float final;
};

TEST_F(Tweener, LoopsRestartYoyoAndIncrement) {
    // At 1.25 s a one-second tween is a quarter into its second loop: Restart gives 0.25, Yoyo
    // runs backwards and gives 0.75, Incremental adds the finished loop and gives 1.25. An even
    // number of yoyo loops ends back at 0. A loop count of 0 behaves as 1.
    const std::vector<LoopCase> cases = {
        {"restart", LoopType::Restart, 3, {{0.5, 0.5f}, {1.25, 0.25f}, {2.75, 0.75f}}, 1},
        {"yoyo odd", LoopType::Yoyo, 3, {{0.5, 0.5f}, {1.25, 0.75f}, {2.25, 0.25f}}, 1},
        {"yoyo even", LoopType::Yoyo, 2, {{0.75, 0.75f}, {1.75, 0.25f}}, 0},
        {"incremental", LoopType::Incremental, 3, {{0.5, 0.5f}, {1.25, 1.25f}, {2.75, 2.75f}}, 3},
        {"zero plays once", LoopType::Restart, 0, {{0.5, 0.5f}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, since the new tween takes its start from here.
        value = 0;
        int steps = 0, completes = 0;
        auto tween = FloatTo(1, 1)
                         ->SetEase(Ease::Linear)
                         ->SetLoops(c.loops, c.type)
                         ->OnStepComplete([&] { ++steps; })
                         ->OnComplete([&] { ++completes; });
        double now = 0;
        for (const auto& [at, expected] : c.samples) {
            Step(at - now);
            now = at;
            EXPECT_NEAR(value, expected, 1e-5f) << "at " << at;
        }
        // Longer than what is left in any case, so the remaining loops finish within this one
        // frame.
        Step(10);
        EXPECT_EQ(value, c.final);
        EXPECT_EQ(steps, std::max(1, c.loops));
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(tween->IsActive());
    }
}

TEST_F(Tweener, EndlessLoopsNeverComplete) {
    int steps = 0;
    auto tween = FloatTo(1, 0.5f)->SetEase(Ease::Linear)->SetLoops(-1, LoopType::Yoyo)->OnStepComplete([&] {
        ++steps;
    });
    // An even loop count leaves the yoyo at its start, hence the 0 expected below.
    Steps(40, 0.1);  // 4 s: 8 loops
    EXPECT_TRUE(tween->IsActive());
    EXPECT_EQ(steps, 8);
    EXPECT_EQ(tween->CompletedLoops(), 8);
    EXPECT_NEAR(value, 0, 1e-5f);
    EXPECT_TRUE(std::isinf(tween->Duration()));
}

TEST_F(Tweener, OneBigFrameCrossesEveryLoopItSpans) {
    int steps = 0;
    FloatTo(1, 0.25f)->SetEase(Ease::Linear)->SetLoops(5, LoopType::Incremental)->OnStepComplete([&] {
        ++steps;
    });
    // 1.1 / 0.25 = 4.4 loops. Each one crossed must report its own step, and the incremental value
    // carries on to 4.4.
    Step(1.1);  // four loops and a bit
    EXPECT_EQ(steps, 4);
    EXPECT_NEAR(value, 4.4f, 1e-4f);
}

TEST_F(Tweener, CallbacksRunInOrder) {
    std::vector<std::string> calls;
    FloatTo(1, 0.2f)
        ->OnStart([&] { calls.push_back("start"); })
        ->OnUpdate([&] { calls.push_back("update"); })
        ->OnStepComplete([&] { calls.push_back("step"); })
        ->OnComplete([&] { calls.push_back("complete"); })
        ->OnKill([&] { calls.push_back("kill"); });
    // The tween lasts two frames. The third shows that nothing is called after the kill, and the
    // last update still comes before step and complete.
    Steps(3, 0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "update", "update", "step", "complete", "kill"}));
}

TEST_F(Tweener, ZeroDurationCompletesOnItsFirstFrame) {
    auto tween = FloatTo(3, 0);
    EXPECT_EQ(value, 0);
    // Even a frame of no length finishes it, but creation alone writes nothing.
    Step(0);
    EXPECT_EQ(value, 3);
    EXPECT_FALSE(tween->IsActive());
}

TEST_F(Tweener, IntegersRoundAndSixtyFourBitsKeepTheirRange) {
    int count = 0;
    std::int64_t big = 0;
    // Too large for 32 bits and not exactly representable as a float, so reaching it exactly needs
    // 64-bit handling.
    const std::int64_t far = 5'000'000'000'000LL;
    std::vector<int> seen;
    Tween::To([&] { return count; },
              [&](int v) {
                  count = v;
                  seen.push_back(v);
              },
              10, 1)
        ->SetEase(Ease::Linear);
    Tween::To([&] { return big; }, [&](std::int64_t v) { big = v; }, far, 1)->SetEase(Ease::Linear);
    Step(0.26);
    // 10 * 0.26 = 2.6; truncation would give 2.
    EXPECT_EQ(count, 3);  // 2.6 rounds up
    EXPECT_NEAR(static_cast<double>(big), static_cast<double>(far) * 0.26, static_cast<double>(far) * 1e-6);
    Step(0.74);
    EXPECT_EQ(count, 10);
    EXPECT_EQ(big, far);
}

TEST_F(Tweener, ElapsedDurationAndPercentage) {
    // Two loops of 2 s make 4 s in all. Passing false to the queries leaves loops out: after 3 s
    // the tween is 1 s, or half, into its second loop.
    auto tween = FloatTo(1, 2)->SetLoops(2);
    Step(1);
    EXPECT_FLOAT_EQ(tween->Elapsed(), 1);
    EXPECT_FLOAT_EQ(tween->Duration(), 4);
    EXPECT_FLOAT_EQ(tween->Duration(false), 2);
    EXPECT_FLOAT_EQ(tween->ElapsedPercentage(), 0.25f);
    Step(2);
    EXPECT_FLOAT_EQ(tween->Elapsed(false), 1);
    EXPECT_FLOAT_EQ(tween->ElapsedPercentage(false), 0.5f);
    EXPECT_EQ(tween->CompletedLoops(), 1);
}

TEST_F(Tweener, BadArgumentsThrow) {
    EXPECT_THROW(FloatTo(1, -1), System::ArgumentOutOfRangeException);
    EXPECT_THROW(FloatTo(1, 1)->SetDelay(-1), System::ArgumentOutOfRangeException);
    EXPECT_THROW(Tween::To(
                     std::function<float()>(), [](float) {}, 1.0f, 1),
                 System::ArgumentNullException);
    auto started = FloatTo(1, 1);
    Step(0.1);
    // From has to come before the first frame, because by now the tween has started.
    EXPECT_THROW(started->From(), System::InvalidOperationException);
}

}  // namespace
