/*
 * Checks the controls of a running tween: completing, killing, pausing, seeking, reversing and
 * addressing tweens by target or id. Most tests start a linear tween on a fixture field, step
 * virtual time and compare the value with the share of the duration that has passed. Counters for
 * completion and kill callbacks show which ending took place. Further tests cover targets that
 * die, callbacks that change tweens while they run, and calls made without a loop.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log.h"
#include "tween/tween.h"
#include "tween_fixture.h"

using Tween::Ease;

namespace {

class Control : public TweenTest {
  protected:
    float value = 0;
    int completes = 0, kills = 0;
    // Linear easing keeps the expected values plain arithmetic: from 0 to 4 in 2 seconds, one
    // second gives 2. The start is whatever value holds when the tween starts.
    std::shared_ptr<Tween::ValueTweener<float>> Linear(float end, float duration) {
        return Tween::To([this] { return value; }, [this](float v) { value = v; }, end, duration)
            ->SetEase(Ease::Linear)
            ->OnComplete([this] { ++completes; })
            ->OnKill([this] { ++kills; });
    }
};

TEST_F(Control, CompleteJumpsToTheEndAndRunsOnComplete) {
    auto tween = Linear(4, 2)->SetDelay(1);
    Tween::TweenPtr handle = tween;
    // No time has passed, so Complete also skips the whole one second delay.
    handle->Complete();
    EXPECT_EQ(value, 4);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);  // auto-kill
    EXPECT_FALSE(handle->IsActive());
    // The tween was killed by the first Complete, so a second one must not run the callback again.
    handle->Complete();
    EXPECT_EQ(completes, 1);
}

TEST_F(Control, KillStopsWithoutCompleting) {
    auto tween = Linear(4, 2);
    Step(1);
    tween->Kill();
    // One of two seconds has passed, so the value stays halfway to 4; a plain Kill does not jump
    // to the end.
    EXPECT_EQ(value, 2);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
    Step(5);
    EXPECT_EQ(value, 2);
    tween->Kill();
    EXPECT_EQ(kills, 1);
}

TEST_F(Control, KillWithCompleteFinishesFirst) {
    auto tween = Linear(4, 2);
    Step(1);
    // Passing true completes first, so the value goes from 2 to 4 and both callbacks run once.
    tween->Kill(true);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
}

TEST_F(Control, PlayBackwardsFromMidwayReturnsToTheStartAndStops) {
    value = 1;
    auto tween = Linear(3, 2);
    Step(1);
    EXPECT_FLOAT_EQ(value, 2);
    tween->PlayBackwards();
    Step(0.5);
    EXPECT_FLOAT_EQ(value, 1.5f);
    EXPECT_TRUE(tween->IsBackwards());
    // Only 0.5 seconds are left back to the start. The surplus is dropped and the value rests at
    // its starting 1, not below it.
    Step(1);
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(tween->IsPlaying());
    EXPECT_TRUE(tween->IsActive());  // played back, not completed
    EXPECT_EQ(completes, 0);
    tween->PlayForward();
    // The full two seconds are needed again, which shows that the surplus of the backward step was
    // not kept as a debt.
    Step(2);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(completes, 1);
}

TEST_F(Control, WithoutAutoKillACompletedTweenStaysAndPlaysBackwards) {
    auto tween = Linear(1, 1)->SetAutoKill(false);
    Step(1);
    EXPECT_TRUE(tween->IsComplete());
    EXPECT_TRUE(tween->IsActive());
    EXPECT_FALSE(tween->IsPlaying());
    tween->PlayBackwards();
    Step(0.25);
    EXPECT_FLOAT_EQ(value, 0.75f);
    EXPECT_FALSE(tween->IsComplete());
    // From 0.75 the end is 0.25 seconds away. Reaching it again runs OnComplete a second time, and
    // without auto-kill OnKill still has not run.
    tween->PlayForward();
    Step(1);
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(kills, 0);
}

TEST_F(Control, PauseRestartRewindAndGoto) {
    auto tween = Linear(1, 1)->SetDelay(0.5f);
    // Half a second goes to the delay and half to the tween, hence 0.5.
    Step(1);
    EXPECT_FLOAT_EQ(value, 0.5f);
    tween->Pause();
    Step(1);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_FALSE(tween->IsPlaying());
    tween->Play();
    Step(0.25);
    EXPECT_FLOAT_EQ(value, 0.75f);

    tween->Restart();  // back to the start, delay again
    EXPECT_EQ(value, 0);
    Step(0.25);
    EXPECT_EQ(value, 0);
    // 0.75 seconds since the restart less the 0.5 delay leaves 0.25.
    Step(0.5);
    EXPECT_FLOAT_EQ(value, 0.25f);

    // The position given to Goto does not include the delay: 0.8 lands on 0.8 of the one second
    // tween. Without a second argument the tween is left paused.
    tween->Goto(0.8f);
    EXPECT_FLOAT_EQ(value, 0.8f);
    EXPECT_FALSE(tween->IsPlaying());
    tween->Rewind();
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(tween->IsPlaying());
    // With true the tween plays on from 0.5, so half a second finishes it with no delay in
    // between.
    tween->Goto(0.5f, true);
    Step(0.5);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(completes, 1);
}

TEST_F(Control, UnscaledTweensIgnoreATimeScaleOfZero) {
    float unscaled = 0;
    auto independent = Tween::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1)
                           ->SetEase(Ease::Linear)
                           ->SetUpdate(true);
    auto scaled = Linear(1, 1);
    SetTimeScale(0);
    Step(0.5);
    EXPECT_EQ(value, 0);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
    SetTimeScale(2);
    // At scale 2 the scaled tween covers 0.5 in this step, while the unscaled one adds only the
    // real 0.25 to its 0.5.
    Step(0.25);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_FLOAT_EQ(unscaled, 0.75f);
}

// A minimal target with a getter and a setter, held by shared_ptr so that a test can end its life
// while a tween still refers to it.
struct Widget {
    float alpha = 0;
    float Alpha() const { return alpha; }
    void SetAlpha(float a) { alpha = a; }
};

TEST_F(Control, KillByTargetReachesOnlyThatTargetsTweens) {
    auto a = std::make_shared<Widget>();
    auto b = std::make_shared<Widget>();
    auto fadeA = Tween::To(a, &Widget::Alpha, &Widget::SetAlpha, 1.0f, 1);
    auto moreA = Tween::To(a, &Widget::Alpha, &Widget::SetAlpha, 1.0f, 2);
    auto fadeB = Tween::To(b, &Widget::Alpha, &Widget::SetAlpha, 1.0f, 1)->SetEase(Ease::Linear);
    int completedA = 0;
    fadeA->OnComplete([&] { ++completedA; });
    EXPECT_TRUE(Tween::IsTweening(a));
    // The result is the number of tweens killed. Both tweens of a are gone before their first
    // step, so its alpha stays 0.
    EXPECT_EQ(Tween::Kill(a), 2);
    EXPECT_FALSE(fadeA->IsActive());
    EXPECT_FALSE(moreA->IsActive());
    EXPECT_FALSE(Tween::IsTweening(a));
    EXPECT_EQ(completedA, 0);
    Step(0.5);
    EXPECT_EQ(a->alpha, 0);
    EXPECT_FLOAT_EQ(b->alpha, 0.5f);
    // Passing true completes the tween on the way out, taking alpha from 0.5 to 1.
    EXPECT_EQ(Tween::Kill(b, true), 1);
    EXPECT_EQ(b->alpha, 1);
}

TEST_F(Control, CompleteAndRewindByTarget) {
    auto w = std::make_shared<Widget>();
    auto tween = Tween::To(w, &Widget::Alpha, &Widget::SetAlpha, 1.0f, 1)->SetAutoKill(false);
    Step(0.5);
    EXPECT_EQ(Tween::Rewind(w), 1);
    EXPECT_EQ(w->alpha, 0);
    // The group call still finds the tween that Rewind has put back to its start, and takes it to
    // the end.
    EXPECT_EQ(Tween::Complete(w), 1);
    EXPECT_EQ(w->alpha, 1);
}

TEST_F(Control, ADeadTargetIsNeverTouchedAndItsTweenEnds) {
    int sets = 0;
    auto w = std::make_shared<Widget>();
    auto tween = Tween::To(
                     w, [](Widget& x) { return x.alpha; },
                     [&](Widget& x, float v) {
                         ++sets;
                         x.alpha = v;
                     },
                     1.0f, 1)
                     ->OnKill([&] { ADD_FAILURE() << "OnKill may touch the dead target"; });
    // Being killed through the death of its target must not run OnKill, since the callback might
    // use that target.
    Step(0.1);
    EXPECT_EQ(sets, 1);
    // This drops the last owner. If the tween held a strong reference, the setter would be called
    // again in the next step.
    w.reset();
    Step(0.1);
    EXPECT_EQ(sets, 1);
    EXPECT_FALSE(tween->IsActive());
    tween->Complete();  // nothing to complete
    EXPECT_EQ(sets, 1);

    auto other = std::make_shared<Widget>();
    auto kept = Tween::To(other, &Widget::Alpha, &Widget::SetAlpha, 1.0f, 0.1f)->SetAutoKill(false);
    Step(0.1);
    EXPECT_TRUE(kept->IsActive());  // finished, waiting to be played back
    // A finished tween kept for replay has no time left to run, yet it must still notice that its
    // target has gone or it would stay forever.
    other.reset();
    Step(0.1);
    EXPECT_FALSE(kept->IsActive());
}

TEST_F(Control, IdsNameGroups) {
    auto one = Linear(1, 1)->SetId("fade");
    auto two = Linear(1, 1)->SetId("fade");
    auto other = Linear(1, 1)->SetId("move");
    EXPECT_EQ(Tween::KillById("fade"), 2);
    EXPECT_TRUE(other->IsActive());
    // Only the tween with the id "move" is left to count.
    EXPECT_EQ(Tween::KillAll(), 1);
    EXPECT_FALSE(other->IsActive());
}

TEST_F(Control, CallbacksMayKillRestartOrMakeTweens) {
    // Declared before the assignment so the callback can capture it by reference; a captured copy
    // would still be null.
    std::shared_ptr<Tween::ValueTweener<float>> tween;
    int restarts = 0;
    float spawned = 0;
    tween = Linear(1, 0.5f)->OnComplete([&] {
        // The first two completions restart the tween, which saves it from auto-kill. The third
        // starts another tween from inside the callback, so three runs take 1.5 of the 2.5 seconds
        // stepped.
        if (restarts++ < 2)
            tween->Restart();
        else
            Tween::To([&] { return spawned; }, [&](float v) { spawned = v; }, 1.0f, 0.1f);
    });
    Steps(10, 0.25);
    EXPECT_EQ(restarts, 3);
    EXPECT_FALSE(tween->IsActive());
    EXPECT_EQ(spawned, 1);

    float own = 0;
    std::shared_ptr<Tween::ValueTweener<float>> self;
    // OnUpdate runs after the value is written: at 0.5 seconds own is already 1, halfway to 2,
    // when the tween kills itself.
    self = Tween::To([&] { return own; }, [&](float v) { own = v; }, 2.0f, 1)
               ->SetEase(Ease::Linear)
               ->OnUpdate([&] { self->Kill(); });
    Step(0.5);
    EXPECT_FLOAT_EQ(own, 1);  // the first update ran, then it was gone
    EXPECT_FALSE(self->IsActive());
    Step(0.5);
    EXPECT_FLOAT_EQ(own, 1);
}

TEST_F(Control, AThrowingCallbackIsLoggedAndItsTweenKilled) {
    Engine::LogCapture log;
    auto bad = Linear(1, 1);
    bad->OnUpdate([] { throw std::runtime_error("callback broke"); });
    float other = 0;
    auto good = Tween::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1);
    // One step updates both tweens. The exception ends its own tween and goes to the log, but must
    // not keep the other one from moving.
    Step(0.5);
    EXPECT_FALSE(bad->IsActive());
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "callback broke"));
    EXPECT_GT(other, 0);
}

TEST_F(Control, ANestedTweenIgnoresItsOwnControls) {
    auto inner = Linear(1, 1);
    auto sequence = Tween::NewSequence()->Append(inner);
    // Once nested, a tween is driven by its sequence. Kill and Pause are silently ignored, while
    // changing the loops throws, because the sequence has already placed the part.
    inner->Kill();
    inner->Pause();
    EXPECT_TRUE(inner->IsActive());
    EXPECT_TRUE(inner->IsNested());
    Step(1);
    EXPECT_EQ(value, 1);
    EXPECT_THROW(inner->SetLoops(2), System::InvalidOperationException);
}

}  // namespace

namespace {

// A plain TEST, so no fixture provides a loop. Making a tween throws, while group calls find
// nothing and return 0 or false.
TEST(TweenWithoutLoop, MakingTweensNeedsALoopAndGroupCallsReachNothing) {
    float value = 0;
    EXPECT_THROW(Tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1),
                 System::InvalidOperationException);
    EXPECT_EQ(Tween::Kill(&value), 0);
    EXPECT_EQ(Tween::KillAll(), 0);
    EXPECT_FALSE(Tween::IsTweening(&value));
}

TEST_F(Control, APartWhoseTargetIsGoneIsSkippedWhileTheSequenceRunsOn) {
    auto w = std::make_shared<Widget>();
    int sets = 0;
    auto part = Tween::To(
        w, [](Widget& x) { return x.alpha; },
        [&](Widget& x, float v) {
            ++sets;
            x.alpha = v;
        },
        1.0f, 1);
    auto sequence = Tween::NewSequence()->Append(part)->Append(Linear(1, 1));
    Step(0.5);
    EXPECT_EQ(sets, 1);
    w.reset();
    // The timeline is now at 1.5. The dead part still takes up its first second, so the second
    // part is halfway through.
    Step(1);
    EXPECT_EQ(sets, 1);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_TRUE(sequence->IsActive());
}

}  // namespace
