/*
 * Checks how a wait for a tween ends: by completion, by a kill, by a cancelled token, or by the
 * loop being destroyed first. Watch turns the end of a wait into a string shared with the test,
 * which steps time and then reads it. While that string is empty, the wait is still pending.
 */
#include <gtest/gtest.h>

#include <memory>

#include "async/async.h"
#include "tween/await.h"
#include "tween/tween.h"
#include "tween_fixture.h"

namespace {

class Awaiting : public TweenTest {
  protected:
    float value = 0;
    std::shared_ptr<Tween::ValueTweener<float>> FloatTo(float end, float duration) {
        return Tween::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
};

// Records how the wait ended, as a flow would see it.
Async::Task<> Watch(Async::Task<> wait, std::shared_ptr<std::string> outcome) {
    // Both parameters are taken by value and so live in the coroutine frame, which keeps the
    // string and the wait alive after the caller forgets this task.
    try {
        co_await wait;
        *outcome = "ended";
    } catch (const Async::OperationCanceledException&) {
        *outcome = "canceled";
    }
}

TEST_F(Awaiting, EndsWhenTheTweenCompletes) {
    auto tween = FloatTo(1, 0.5f);
    auto outcome = std::make_shared<std::string>();
    Watch(Tween::AwaitCompletion(tween), outcome).Forget();
    Step(0.25);
    EXPECT_EQ(*outcome, "");
    Step(0.25);
    EXPECT_EQ(*outcome, "ended");
    EXPECT_EQ(value, 1);
}

TEST_F(Awaiting, EndsWhenTheTweenIsKilledAndAtOnceWhenAlreadyOver) {
    auto tween = FloatTo(1, 1);
    auto outcome = std::make_shared<std::string>();
    Watch(tween->AsyncWaitForCompletion(), outcome).Forget();
    Step(0.25);
    tween->Kill();
    // No step lies between the kill and this check: the wait ends inside Kill, and as a normal end
    // rather than a cancellation.
    EXPECT_EQ(*outcome, "ended");
    EXPECT_TRUE(Tween::AwaitCompletion(tween).IsCompleted());
}

TEST_F(Awaiting, ACompletedTweenWithoutAutoKillEndsTheWait) {
    // Lasts 0.2 + 0.3 = 0.5 seconds. Without auto-kill the sequence stays active afterwards, so
    // the wait has to end on completion and not on a kill.
    auto sequence = Tween::NewSequence()->AppendInterval(0.2f)->Append(FloatTo(1, 0.3f))->SetAutoKill(false);
    auto wait = sequence->AsyncWaitForCompletion();
    Step(0.5);
    EXPECT_EQ(wait.Status(), Async::TaskStatus::Succeeded);
    EXPECT_TRUE(sequence->IsActive());
    EXPECT_TRUE(sequence->AsyncWaitForCompletion().IsCompleted());
}

TEST_F(Awaiting, CancellingKillsTheTweenAndEndsTheWait) {
    struct Case {
        Tween::CancelBehaviour behaviour;
        const char* outcome;
    };
    for (const Case& c :
         {Case{Tween::CancelBehaviour::Throw, "canceled"}, Case{Tween::CancelBehaviour::Quiet, "ended"}}) {
        SCOPED_TRACE(c.outcome);
        // The tween reads its start from value, which the previous case left partway.
        value = 0;
        int completes = 0;
        auto tween = FloatTo(1, 1)->OnComplete([&] { ++completes; });
        Async::CancellationTokenSource cts;
        auto outcome = std::make_shared<std::string>();
        Watch(Tween::AwaitCompletion(tween, cts.Token(), c.behaviour), outcome).Forget();
        Step(0.5);
        cts.Cancel();
        EXPECT_EQ(*outcome, c.outcome);
        EXPECT_FALSE(tween->IsActive());
        EXPECT_EQ(completes, 0);
        // The cancelled tween stops where it was, neither jumping to 1 nor moving on.
        float at = value;
        Step(1);
        EXPECT_EQ(value, at);
    }
}

TEST_F(Awaiting, AnAlreadyCancelledTokenKillsAtOnce) {
    auto tween = FloatTo(1, 1);
    Async::CancellationTokenSource cts;
    cts.Cancel();
    // With no behaviour given, cancellation shows as a canceled task.
    auto wait = Tween::AwaitCompletion(tween, cts.Token());
    EXPECT_EQ(wait.Status(), Async::TaskStatus::Canceled);
    EXPECT_FALSE(tween->IsActive());
}

TEST_F(Awaiting, ATokenCancelledAfterTheEndChangesNothing) {
    auto tween = FloatTo(1, 0.1f);
    Async::CancellationTokenSource cts;
    auto wait = Tween::AwaitCompletion(tween, cts.Token());
    Step(0.1);
    // The wait already succeeded at 0.1 seconds, and a finished task keeps its status.
    cts.Cancel();
    EXPECT_EQ(wait.Status(), Async::TaskStatus::Succeeded);
}

TEST_F(Awaiting, WaitsPendingWhenTheLoopGoesAreReleased) {
    // A flow awaiting an endless tween is destroyed with the loop, not leaked.
    auto loop = std::make_unique<Engine::Testing::VirtualLoop>();
    // Counts destroyed guards. The guard sits in the coroutine frame, so the count rises only when
    // the frame itself is released.
    auto destroyed = std::make_shared<int>(0);
    struct Guard {
        std::shared_ptr<int> count;
        ~Guard() { ++*count; }
    };
    // Captures nothing and takes parameters instead, because parameters are copied into the
    // coroutine frame while captures would stay in the lambda object.
    auto flow = [](std::shared_ptr<Tween::TweenBase> tween, std::shared_ptr<int> count) -> Async::Task<> {
        Guard guard{count};
        co_await Tween::AwaitCompletion(tween);
    };
    float local = 0;
    {
        // The inner scope drops the test's own handle, so the test no longer keeps the tween
        // alive.
        auto tween = Tween::To([&] { return local; }, [&](float v) { local = v; }, 1.0f, 1)->SetLoops(-1);
        flow(tween, destroyed).Forget();
    }
    loop->RunFrames(3);
    EXPECT_EQ(*destroyed, 0);
    loop.reset();
    EXPECT_EQ(*destroyed, 1);
}

}  // namespace
