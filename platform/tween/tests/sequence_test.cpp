/*
 * Checks sequences, which place tweens, gaps, callbacks and other sequences on one timeline. Tests
 * build a timeline, step or seek through it, and compare the driven fields and the order of noted
 * callbacks with positions worked out by hand. They also cover looping, playing backwards across
 * loop borders, and what completing or killing a sequence does to its parts. The final cases cover
 * what a sequence refuses to take in.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tween/tween.h"
#include "tween_fixture.h"

using Tween::Ease;
using Tween::LoopType;

namespace {

class Sequences : public TweenTest {
  protected:
    float a = 0, b = 0, c = 0;
    std::vector<std::string> calls;

    // The slot is captured by reference and written on each update, so it has to outlive the
    // tween.
    static std::shared_ptr<Tween::ValueTweener<float>> Linear(float& slot, float end, float duration) {
        return Tween::To([&slot] { return slot; }, [&slot](float v) { slot = v; }, end, duration)
            ->SetEase(Ease::Linear);
    }
    // Makes a callback that appends its name to calls, so that vector records both which callbacks
    // ran and in what order.
    Tween::TweenCallback Note(std::string name) {
        return [this, name] { calls.push_back(name); };
    }
};

TEST_F(Sequences, AppendJoinAndInsertPlaceTweensInTime) {
    auto sequence = Tween::NewSequence()
                        ->Append(Linear(a, 1, 1))            // 0 .. 1
                        ->Join(Linear(b, 1, 2))              // 0 .. 2
                        ->Append(Linear(c, 1, 1))            // 2 .. 3
                        ->Insert(0.5f, Linear(a, 5, 0.5f));  // 0.5 .. 1, taking over a
    // The second Append starts at 2, after the longer joined tween, and ends at 3. The insert ends
    // at 1 and adds nothing to the length.
    EXPECT_FLOAT_EQ(sequence->Duration(), 3);
    Step(0.5);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.25f);
    EXPECT_EQ(c, 0);
    Step(0.25);
    EXPECT_FLOAT_EQ(a, 0.5f + (5 - 0.5f) * 0.5f);  // the insert read a (0.5) when it started, and runs last
    // Takes the timeline to 2.5, past the end of both tweens that write a. The insert has to write
    // last here too, or a would finish at 1 instead of 5.
    Step(1.75);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 1);
    EXPECT_FLOAT_EQ(c, 0.5f);
    Step(0.5);
    EXPECT_EQ(c, 1);
    EXPECT_FALSE(sequence->IsActive());
}

TEST_F(Sequences, ChainedTweensOfOneValueContinueFromEachOther) {
    // The second tween reads its start when its turn comes. Had it read a when it was made, it
    // would run from 0 to 0 instead of from 10 to 0.
    auto sequence = Tween::NewSequence()->Append(Linear(a, 10, 1))->Append(Linear(a, 0, 1));
    Step(1.5);
    EXPECT_FLOAT_EQ(a, 5);
    Step(0.5);
    EXPECT_EQ(a, 0);
}

TEST_F(Sequences, IntervalsCallbacksAndDelaysTakeTheirPlace) {
    // Before the prepend, "begin" is at 0, "middle" at 1.5 and "end" at 2. The prepended second
    // moves them to 1, 2.5 and 3 and the tween of a to 2 .. 3.
    auto sequence = Tween::NewSequence()
                        ->AppendCallback(Note("begin"))
                        ->AppendInterval(0.5f)
                        ->Append(Linear(a, 1, 1)->SetDelay(0.5f))  // 1 .. 2
                        ->InsertCallback(1.5f, Note("middle"))
                        ->AppendCallback(Note("end"))
                        ->PrependInterval(1);  // everything one second later
    sequence->OnComplete(Note("complete"));
    EXPECT_FLOAT_EQ(sequence->Duration(), 3);
    Step(0.5);
    EXPECT_TRUE(calls.empty());
    // Now at 1.1, just past the moved "begin".
    Step(0.6);
    EXPECT_EQ(calls, (std::vector<std::string>{"begin"}));
    Step(0.9);  // 2.0
    EXPECT_EQ(a, 0);
    Step(0.5);  // 2.5
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "middle"}));
    // Passes the end at 3, so the last timeline callback and the sequence's own OnComplete run in
    // one step, in that order.
    Step(1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "middle", "end", "complete"}));
}

TEST_F(Sequences, PrependPutsATweenFirst) {
    // The prepended half second moves b to 0.5 .. 1.5, so b is still untouched at 0.5 and halfway
    // at 1.
    auto sequence = Tween::NewSequence()->Append(Linear(b, 1, 1))->Prepend(Linear(a, 1, 0.5f));
    Step(0.5);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    Step(0.5);
    EXPECT_FLOAT_EQ(b, 0.5f);
}

TEST_F(Sequences, NestedSequencesPlayInsideTheirParent) {
    auto inner =
        Tween::NewSequence()->Append(Linear(b, 1, 1))->AppendCallback(Note("inner done"))->SetLoops(2);
    // The loops of inner are set before it is nested, because a nested tween refuses SetLoops.
    auto outer =
        Tween::NewSequence()->Append(Linear(a, 1, 1))->Append(inner)->AppendCallback(Note("outer done"));
    // One second for a plus two loops of one second each for inner.
    EXPECT_FLOAT_EQ(outer->Duration(), 3);
    Step(1.5);
    EXPECT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 0.5f);
    Step(1);  // 2.5: the inner loop restarted
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"inner done"}));
    // Runs past 3: the second loop of inner ends and notes its callback again before the parent
    // goes on to its own.
    Step(1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"inner done", "inner done", "outer done"}));
    EXPECT_FALSE(inner->IsActive());
}

TEST_F(Sequences, LoopsRestartOrYoyoTheWholeTimeline) {
    struct Case {
        LoopType type;
        float atOnePointFive;
        float final;
        int begins;
    };
    for (const Case& k : {Case{LoopType::Restart, 0.5f, 1, 3}, Case{LoopType::Yoyo, 0.5f, 1, 2}}) {
        SCOPED_TRACE(static_cast<int>(k.type));
        // The tween of a reads its start from the field, which the previous case left at 1.
        a = 0;
        int begins = 0, steps = 0;
        auto sequence = Tween::NewSequence()
                            ->AppendCallback([&] { ++begins; })
                            ->Append(Linear(a, 1, 1))
                            ->SetLoops(3, k.type)
                            ->OnStepComplete([&] { ++steps; });
        // Both kinds of loop show 0.5 here for different reasons: a restart is on its way up a
        // second time, a yoyo on its way back down.
        Step(1.5);
        EXPECT_FLOAT_EQ(a, k.atOnePointFive);
        // The three cycles end at 3 seconds. With an odd number of loops the yoyo also ends going
        // up, so both cases finish at 1.
        Steps(3, 0.5);
        EXPECT_EQ(a, k.final);
        EXPECT_EQ(steps, 3);
        // Restart passes the start of the timeline three times; yoyo turns there once.
        EXPECT_EQ(begins, k.begins);
    }
}

TEST_F(Sequences, EndlessLoopingSequenceOfYoyoParts) {
    // Pulsing dots: each swells and shrinks in turn, forever.
    float dots[3] = {1, 1, 1};
    auto pulse = Tween::NewSequence();
    for (int i = 0; i < 3; ++i) {
        // The gaps before and after make every dot equally long: 0.5 * i + 1 + 0.5 * (3 - i) = 2.5
        // seconds. Unequal lengths would still be padded by the longest part, but the rhythm here
        // comes from these gaps.
        auto dot = Tween::NewSequence()
                       ->AppendInterval(0.5f * i)
                       ->Append(Linear(dots[i], 2, 0.5f)->SetLoops(2, LoopType::Yoyo))
                       ->AppendInterval(0.5f * (3 - i));
        // Each dot joins at 0, so the offset between dots comes only from its leading interval.
        pulse->Join(dot);
    }
    pulse->SetLoops(-1);
    // Passing false asks for a single cycle, since an endless sequence has no finite total.
    EXPECT_FLOAT_EQ(pulse->Duration(false), 2.5f);
    Step(0.25);
    EXPECT_FLOAT_EQ(dots[0], 1.5f);
    EXPECT_EQ(dots[1], 1);
    Step(0.5);  // 0.75
    EXPECT_FLOAT_EQ(dots[0], 1.5f);
    EXPECT_FLOAT_EQ(dots[1], 1.5f);
    Step(2.5);  // 3.25: second cycle at 0.75
    EXPECT_FLOAT_EQ(dots[0], 1.5f);
    EXPECT_FLOAT_EQ(dots[1], 1.5f);
    EXPECT_EQ(dots[2], 1);
    EXPECT_TRUE(pulse->IsActive());
}

TEST_F(Sequences, PlayBackwardsFromMidwayUnwindsEveryPart) {
    auto sequence = Tween::NewSequence()
                        ->AppendInterval(0.5f)
                        ->Append(Linear(a, 1, 1)->From(0.0f))
                        ->Append(Linear(b, 1, 1))
                        ->SetAutoKill(false);
    // The tween of a runs from 0.5 to 1.5 and that of b from 1.5 to 2.5, so at 2 b is halfway.
    Step(2);
    EXPECT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 0.5f);
    sequence->PlayBackwards();
    // Back at 1: b has been fully unwound to its start and a is halfway down.
    Step(1);
    EXPECT_EQ(b, 0);
    EXPECT_FLOAT_EQ(a, 0.5f);
    // Only one second is left, so the playback stops at the start, paused but still active.
    Step(2);
    EXPECT_EQ(a, 0);
    EXPECT_FALSE(sequence->IsPlaying());
    EXPECT_TRUE(sequence->IsActive());
}

TEST_F(Sequences, CompleteFinishesEveryPartInOrder) {
    auto sequence = Tween::NewSequence()
                        ->Append(Linear(a, 1, 1)->OnComplete(Note("a")))
                        ->AppendCallback(Note("callback"))
                        ->Append(Linear(b, 1, 1)->OnComplete(Note("b")));
    sequence->OnComplete(Note("sequence"));
    Step(0.5);
    // Jumping to the end must still pass each part in timeline order, so the callback between the
    // tweens runs after "a" and before "b".
    sequence->Complete();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "callback", "b", "sequence"}));
}

TEST_F(Sequences, KillingASequenceKillsItsPartsWithoutCompletingThem) {
    auto part = Linear(a, 1, 1)->OnComplete(Note("part complete"))->OnKill(Note("part killed"));
    auto sequence = Tween::NewSequence()->Append(part);
    sequence->OnKill(Note("sequence killed"));
    Step(0.5);
    // The parts are killed before the sequence reports its own kill. They do not complete, and a
    // stays at 0.5.
    sequence->Kill();
    EXPECT_FALSE(part->IsActive());
    EXPECT_EQ(calls, (std::vector<std::string>{"part killed", "sequence killed"}));
    Step(1);
    EXPECT_FLOAT_EQ(a, 0.5f);
}

TEST_F(Sequences, KillByTargetLeavesPartsOfSequencesAlone) {
    int target = 0;
    auto part = Linear(a, 1, 1)->SetTarget(&target);
    auto sequence = Tween::NewSequence()->Append(part);
    auto single = Linear(b, 1, 1)->SetTarget(&target);
    // Only the free tween counts. Killing the nested part would leave a hole in a running
    // timeline, so it keeps playing.
    EXPECT_EQ(Tween::Kill(&target), 1);
    EXPECT_FALSE(single->IsActive());
    EXPECT_TRUE(part->IsActive());
    Step(1);
    EXPECT_EQ(a, 1);
}

TEST_F(Sequences, WhatCannotBePlacedIsRefused) {
    auto started = Tween::NewSequence()->AppendInterval(1);
    // One step is enough to start the sequence, and from then on its timeline is closed to
    // additions.
    Step(0.1);
    EXPECT_THROW(started->Append(Linear(a, 1, 1)), System::InvalidOperationException);

    auto sequence = Tween::NewSequence();
    auto tween = Linear(a, 1, 1);
    sequence->Append(tween);
    // A tween can belong to one sequence only, since two parents would both drive its time.
    EXPECT_THROW(Tween::NewSequence()->Append(tween), System::InvalidOperationException);
    // An endless part has no end, so nothing could be placed after it.
    EXPECT_THROW(sequence->Append(Linear(b, 1, 1)->SetLoops(-1)), System::InvalidOperationException);
    EXPECT_THROW(sequence->Append(sequence), System::InvalidOperationException);
    EXPECT_THROW(sequence->Append(nullptr), System::ArgumentNullException);
    auto killed = Linear(c, 1, 1);
    killed->Kill();
    EXPECT_THROW(sequence->Append(killed), System::InvalidOperationException);
    EXPECT_THROW(sequence->AppendInterval(-1), System::ArgumentOutOfRangeException);
}

TEST_F(Sequences, DelayedCallRunsOnce) {
    int calls = 0;
    auto call = Tween::DelayedCall(0.5f, [&] { ++calls; });
    Step(0.4);
    EXPECT_EQ(calls, 0);
    Step(0.2);
    EXPECT_EQ(calls, 1);
    Step(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(call->IsActive());
}

}  // namespace

namespace {

TEST_F(Sequences, PlayedBackAcrossARestartedLoopTheTimelineRunsInReverse) {
    auto sequence = Tween::NewSequence()
                        ->Append(Linear(a, 1, 1))
                        ->InsertCallback(0.5f, Note("half"))
                        ->SetLoops(2)
                        ->SetAutoKill(false);
    // At 1.25 the second loop is at 0.25. The callback has run in the first loop but is not due
    // again until 1.5.
    Step(1.25);
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"half"}));
    sequence->PlayBackwards();
    Step(0.5);  // 0.75, back in the first loop
    // Going back over the loop border, a has to jump from its start to its end value and then fall
    // from 1 to 0.75.
    EXPECT_FLOAT_EQ(a, 0.75f);
    // Moves from 0.75 to 0.25 and so crosses 0.5 again; callbacks run when passed backwards as
    // well.
    Step(0.5);  // 0.25
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"half", "half"}));
    // Only 0.25 seconds remain, so the elapsed time stops at exactly 0 and does not turn negative.
    Step(1);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(sequence->Elapsed(), 0);
}

TEST_F(Sequences, GotoShowsTheTimelineAtThatMoment) {
    auto sequence =
        Tween::NewSequence()->Append(Linear(a, 1, 1))->Append(Linear(b, 2, 1))->SetAutoKill(false);
    // Jumps over the whole first part, which has to be left at its end value, and into the middle
    // of the second, where b is half of 2.
    sequence->Goto(1.5f);
    EXPECT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_FALSE(sequence->IsPlaying());
    // Seeking back before the second part has to restore b to its start.
    sequence->Goto(0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(b, 0);
    // The position is beyond the two second timeline, so it is held at the end and the sequence
    // completes.
    sequence->Goto(5, true);
    EXPECT_TRUE(sequence->IsComplete());
    EXPECT_EQ(b, 2);
}

}  // namespace
