/*
 * Drives a ReactionsView on the virtual loop of PetTest and checks what it does to the face and
 * body animators over time. Reactions and mood loops return tasks that advance as the loop runs
 * frames, so a test starts one, runs a chosen time and looks at the task, the animator states and
 * the last trigger recorded for a layer. Layer 0 carries the reactions and layer 1 the talk, whose
 * weight fades separately. The run times are picked to fall just before or after the end of a
 * known state length, so changing a clip or a delay means working them out again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "async/cancellation.h"
#include "pet/reactions/reactions_view.h"
#include "reactions_test_support.h"

namespace ReactionsTest {
namespace {

class ReactionsViewTest : public PetTest {
  protected:
    float TalkingWeight() const { return body->GetLayerWeight(1); }
    // The default of 30 frames is enough for the weight to climb from 0 to 1 at speed 10, which
    // the fade tests need as their starting point.
    void Talk(const Async::CancellationTokenSource& talk, int frames = 30) {
        // The talking pet sets its weight every frame.
        for (int i = 0; i < frames; ++i) {
            view->SetTalkingLayerWeight(1, 10, talk.Token());
            loop.RunFrame();
        }
    }
    void Finish(const Async::Task<>& task) {
        loop.RunUntil([&] { return Done(task); }, 600);
    }
    // The returned task must be complete already: the stop is requested at once, and what it
    // interrupts winds down in later frames.
    void ForceStop() { EXPECT_TRUE(Done(view->ForceStop())); }
    static int Hash(T trigger) { return TriggerHash(trigger); }

    // Initialized after the PetTest constructor has run, so face and body are set by then; it is
    // also destroyed before the loop and the animators it uses.
    std::shared_ptr<ReactionsView> view = std::make_shared<ReactionsView>(
        body.Lock(), face.Lock(), std::make_shared<ReactionsSettings>(SmallSettings()));
};

TEST_F(ReactionsViewTest, OpeningAndClosingACategoryMovesOnlyTheTeeth) {
    face->SetBool("Loop", true);
    EXPECT_TRUE(Done(view->HandleCategoryClose(CustomizationType::Eyes)));
    EXPECT_TRUE(face->GetBool("Loop")) << "nothing set for other parts";

    EXPECT_TRUE(Done(view->HandleCategoryOpen(CustomizationType::Teeth)));
    EXPECT_TRUE(face->GetBool("Loop"));
    loop.RunFor(0.5);
    EXPECT_TRUE(In(*face, "ShowTeeth"));
    EXPECT_TRUE(In(*body, "Idle"));

    const auto closed = view->HandleCategoryClose(CustomizationType::Teeth);
    EXPECT_FALSE(face->GetBool("Loop"));
    // Closing the mouth takes about 0.5 s, so the task is looked at just before, at 0.45 s, and
    // just after, at 0.55 s.
    loop.RunFor(0.45);
    EXPECT_FALSE(Done(closed)) << "the mouth is still closing";
    loop.RunFor(0.1);
    EXPECT_TRUE(Done(closed));

    EXPECT_TRUE(Done(view->HandleCategoryOpen(CustomizationType::Eyes)));
    // Set by hand so that the next open has something to clear: opening another part resets the
    // flag, while closing one, as above, leaves it alone.
    face->SetBool("Loop", true);
    EXPECT_TRUE(Done(view->HandleCategoryOpen(CustomizationType::Eyes)));
    EXPECT_FALSE(face->GetBool("Loop"));
}

// The animators enter a triggered state only at their next update; the wait is that state's
// length, not the one of the state the pet was leaving (Idle, 2.5 s).
TEST_F(ReactionsViewTest, AReactionWaitsAsLongAsTheStateItTriggered) {
    struct Case {
        T trigger;
        float length;
    };
    for (const auto& [trigger, length] : {Case{T::Surprise, 1.6f}, Case{T::FlyInSpace, 3.0f}}) {
        SCOPED_TRACE(ToString(trigger));
        const auto played = view->PlayAnimation(trigger, false);
        // For Surprise this looks at 1.45 s and then at 1.65 s, around its 1.6 s; the 0.05 s over
        // leaves room for the frames before the state is entered. Waiting for Idle's 2.5 s instead
        // would fail the second look.
        loop.RunFor(length - 0.15);
        EXPECT_FALSE(Done(played));
        EXPECT_TRUE(In(*face, ToString(trigger)));
        loop.RunFor(0.2);
        EXPECT_TRUE(Done(played));
        // Returns both animators to Idle, so the next case does not start from the state of this
        // one.
        ForceStop();
        loop.RunFor(0.5);
    }
}

TEST_F(ReactionsViewTest, TwoAppliedItemsBothReactToTheirEnd) {
    const auto nose = view->HandleItemApplied(CustomizationType::Nose);  // Surprise, 1.6 s
    loop.RunFor(0.3);
    const auto teeth = view->HandleItemApplied(CustomizationType::Teeth);  // 0.5 s, then Laugh 2.2 s
    EXPECT_TRUE(view->IsActive());
    // The clock now stands at 1.5 s and the next run takes it to 1.8 s, past the nose's end at 1.6
    // s. The teeth reaction began at 0.3 s and lasts until about 3.0 s.
    loop.RunFor(1.2);
    EXPECT_FALSE(Done(nose)) << "the later reaction does not cut the earlier one short";
    loop.RunFor(0.3);
    EXPECT_TRUE(Done(nose));
    EXPECT_FALSE(Done(teeth));
    Finish(teeth);
    EXPECT_FALSE(view->IsActive());
    EXPECT_TRUE(face->GetBool("Loop")) << "the teeth category is open again";
}

TEST_F(ReactionsViewTest, ForceStopDuringTheTriggerWaitEndsTheReactionAtOnce) {
    const auto reaction = view->HandleItemApplied(CustomizationType::Teeth);
    // Past the 0.5 s of closing and about 1 s into the 2.2 s of Laugh, so the stop hits the wait
    // for that state.
    loop.RunFor(1.5);
    ASSERT_TRUE(view->CompareTriggerHash(Hash(T::Laugh), 0));
    ASSERT_FALSE(Done(reaction));

    ForceStop();
    loop.RunFrame();
    EXPECT_TRUE(Done(reaction));
    EXPECT_FALSE(view->IsActive());
    EXPECT_TRUE(view->CompareTriggerHash(Hash(T::Idle), 0));
    loop.RunFor(0.5);
    EXPECT_FALSE(face->GetBool("Loop")) << "the category is not reopened";
    EXPECT_TRUE(In(*face, "Idle"));
}

TEST_F(ReactionsViewTest, ForceStopBeforeTheTriggerCutsOnlyTheWaitAfterIt) {
    const auto reaction = view->HandleItemApplied(CustomizationType::Teeth);
    loop.RunFor(0.2);  // within the mouth's closing
    ForceStop();
    // Reaches 0.6 s, past the closing: Laugh then replaces the Idle that ForceStop recorded, but
    // its 2.2 s are not waited for.
    loop.RunFor(0.4);
    EXPECT_TRUE(view->CompareTriggerHash(Hash(T::Laugh), 0)) << "the trigger is still set";
    EXPECT_TRUE(Done(reaction));
    EXPECT_FALSE(view->IsActive());
    EXPECT_FALSE(face->GetBool("Loop"));
}

TEST_F(ReactionsViewTest, TheChoiceDoesNotRepeatUnlessThereIsOnlyOne) {
    struct Case {
        CustomizationType type;
        bool alternates;
    };
    for (const auto& [type, alternates] :
         {Case{CustomizationType::Eyes, true}, Case{CustomizationType::Nose, false}}) {
        SCOPED_TRACE(static_cast<int>(type));
        // Binding a reference to a member of the temporary keeps the whole settings object alive,
        // so names stays valid through the loop.
        const auto& list = SmallSettings().Reactions;
        const auto& names = std::find_if(list.begin(), list.end(), [&](const auto& r) {
                                return r.CustomizationType == type;
                            })->ApplyTriggerNames;
        std::vector<T> picked;
        for (int i = 0; i < 6; ++i) {
            Finish(view->HandleItemApplied(type));
            // The pick is read back from the last trigger recorded on layer 0; names within a list
            // differ, so a finished reaction adds one entry.
            for (auto name : names)
                if (view->CompareTriggerHash(Hash(name), 0)) picked.push_back(name);
        }
        ASSERT_EQ(picked.size(), 6u);
        // With two names the picks must strictly alternate, such as Happy, Laugh, Happy; with one
        // they must all be equal.
        for (std::size_t i = 1; i < picked.size(); ++i)
            EXPECT_EQ(picked[i] != picked[i - 1], alternates) << "pick " << i;
    }
}

TEST_F(ReactionsViewTest, AnEmptyListPlaysNothingAndCompletes) {
    const auto applied = view->HandleItemApplied(CustomizationType::Hat);    // listed without triggers
    const auto removed = view->HandleItemRemoved(CustomizationType::Beard);  // not listed
    // The same two cases for reaction types: Bad is listed without names and Dance is missing from
    // the settings.
    const auto bad = view->PlayReactionAnimation(ReactionType::Bad, nullptr, false);
    const auto dance = view->PlayReactionAnimation(ReactionType::Dance, nullptr, true);
    EXPECT_TRUE(Done(view->PlayRandomInLoop({}, {})));
    loop.RunFrames(3);
    for (const auto* task : {&applied, &removed, &bad, &dance}) EXPECT_TRUE(Done(*task));
    EXPECT_FALSE(view->IsActive());
    EXPECT_FALSE(view->CompareTriggerHash(Hash(T::Idle), 0)) << "no trigger was set";
    EXPECT_TRUE(In(*face, "Idle"));
    EXPECT_TRUE(In(*body, "Idle"));
}

TEST_F(ReactionsViewTest, ARandomLoopOfOneNameLoopsIt) {
    Async::CancellationTokenSource stop;
    const auto looping = view->PlayRandomInLoop({T::Happy}, stop.Token());  // 2 s a cycle
    // Two full cycles and half of a third, so a loop that ended after one pass would be noticed.
    loop.RunFor(5);
    EXPECT_FALSE(Done(looping));
    EXPECT_TRUE(In(*face, "Happy"));
    EXPECT_TRUE(In(*body, "Happy"));
    EXPECT_TRUE(body->GetBool("Loop"));

    stop.Cancel();
    loop.RunFrame();
    EXPECT_TRUE(Done(looping));
    EXPECT_FALSE(body->IsTriggerSet(Hash(T::Happy)));
}

TEST_F(ReactionsViewTest, ARandomLoopEndsAtItsNextChoiceAfterForceStop) {
    const auto looping = view->PlayRandomInLoop({T::Happy, T::Laugh}, {});
    loop.RunFor(1);
    ForceStop();
    // Ends at 3.3 s, beyond both Happy (2 s) and Laugh (2.2 s), so the next choice is due
    // whichever came first. The token is empty, which leaves ForceStop as the one thing that can
    // end the loop.
    loop.RunFor(2.3);
    EXPECT_TRUE(Done(looping));
}

TEST_F(ReactionsViewTest, TheTalkingWeightIsClampedToItsRange) {
    view->SetTalkingLayerWeight(1.7f, 10, {});
    loop.RunFor(0.5);
    EXPECT_EQ(TalkingWeight(), 1);
    EXPECT_EQ(face->GetLayerWeight(1), 1);
    EXPECT_TRUE(view->IsTalkingActive());
    view->SetTalkingLayerWeight(-0.2f, 10, {});
    loop.RunFor(0.5);
    EXPECT_EQ(TalkingWeight(), 0);
    EXPECT_FALSE(view->IsTalkingActive());
}

TEST_F(ReactionsViewTest, TheTalkFadesOutSlowerOnCancelThanOnForceStop) {
    struct Case {
        const char* stop;
        // The fade is linear, so the full way takes twice this: 4 s after a cancel, 2 s after
        // ForceStop.
        double secondsToHalf;
    };
    for (const auto& [stop, secondsToHalf] : {Case{"cancel", 2.0}, Case{"ForceStop", 1.0}}) {
        SCOPED_TRACE(stop);
        Async::CancellationTokenSource talk;
        Talk(talk);
        ASSERT_EQ(TalkingWeight(), 1);
        if (std::string_view(stop) == "cancel")
            talk.Cancel();
        else
            ForceStop();
        loop.RunFor(secondsToHalf);
        EXPECT_NEAR(TalkingWeight(), 0.5f, 0.02f);
        loop.RunFor(secondsToHalf + 0.1);
        EXPECT_EQ(TalkingWeight(), 0);
    }
}

TEST_F(ReactionsViewTest, AWeightAlreadyReachedLeavesTheFadeInForce) {
    Async::CancellationTokenSource talk;
    Talk(talk);
    ForceStop();
    loop.RunFor(0.5);
    // ForceStop's fade has brought the weight to 0.75 here. Were this call to replace the fade,
    // the weight would stay there instead of reaching 0.5.
    view->SetTalkingLayerWeight(TalkingWeight(), 100, {});
    loop.RunFor(0.5);
    EXPECT_NEAR(TalkingWeight(), 0.5f, 0.02f);
}

// The talk sets its weight every frame with the same token; one fade is registered for it, so a
// ForceStop that answers the talk's end is not undone by fades the later frames registered.
TEST_F(ReactionsViewTest, ATalkRegistersOneFadeHoweverOftenItSetsItsWeight) {
    Async::CancellationTokenSource talk;
    // One frame first, so the view registers its fade with the token before the test adds its own
    // callback; the 30 frames after it would pile up more fades if each call registered one.
    Talk(talk, 1);
    const auto stopWithTheTalk = talk.Token().Register([&] { ForceStop(); });
    Talk(talk);
    talk.Cancel();
    // Tells the two speeds apart: after 1 s ForceStop's fade is at 0.5, the slower one of a cancel
    // would still be at 0.75.
    loop.RunFor(1.0);
    EXPECT_NEAR(TalkingWeight(), 0.5f, 0.02f) << "at ForceStop's speed";
}

TEST_F(ReactionsViewTest, TriggersAreComparedOnceRecorded) {
    const int idle[] = {Hash(T::Idle)};
    // Both animators are in Idle already, but the comparison reads the recorded trigger, and none
    // has been recorded yet.
    EXPECT_FALSE(view->CompareTriggerHash(idle[0], 0));
    EXPECT_FALSE(view->CompareTriggerHashes(idle, 0));
    ForceStop();
    EXPECT_TRUE(view->CompareTriggerHash(idle[0], 0));
    EXPECT_TRUE(view->CompareTriggerHashes(idle, 0));
    EXPECT_FALSE(view->CompareTriggerHashes({}, 0));
    // Each layer has its own record, so Idle on layer 0 does not match on layer 1.
    EXPECT_FALSE(view->CompareTriggerHash(idle[0], 1));
    EXPECT_TRUE(view->CompareTriggerHashes(view->TalkingAnimationTriggerHashes(), 1)) << "the talk plays on";
}

TEST_F(ReactionsViewTest, TheFaceBlinksEveryThreeSecondsUnlessAReactionRuns) {
    auto blinks = RunRecordingBlinks(4);
    const auto reaction = view->HandleItemApplied(CustomizationType::Teeth);  // until about 6.8 s
    // Covers 4 s to 10 s, which takes in the tick at 6 s during the reaction and the one at 9 s
    // after it.
    for (double at : RunRecordingBlinks(6)) blinks.push_back(at);
    EXPECT_TRUE(Done(reaction));
    ASSERT_EQ(blinks.size(), 2u);
    EXPECT_NEAR(blinks[0], 3.0, 0.1);
    EXPECT_NEAR(blinks[1], 9.0, 0.1) << "the tick at 6 s is skipped";
    // A blink is not recorded as the layer's trigger, so it cannot hide which reaction was played
    // last.
    EXPECT_FALSE(view->CompareTriggerHash(Hash(T::Blink), 0));
}

TEST_F(ReactionsViewTest, TheJawFollowsOnTheFaceOnly) {
    view->SetFloat(AnimationParam::JawOpen, 0.6f);
    EXPECT_FLOAT_EQ(face->GetFloat("JawOpen"), 0.6f);
}

TEST_F(ReactionsViewTest, AViewThatGoesMidReactionLeavesNothingRunning) {
    const auto reaction = view->HandleItemApplied(CustomizationType::Teeth);
    Async::CancellationTokenSource talk;
    Talk(talk, 2);
    view.reset();
    // Longer than the roughly 2.7 s the reaction would have taken, so anything still running would
    // show up, also as an error in the log that TearDown checks.
    loop.RunFor(4);
    // Accepts any way of ending, unlike Done, which asks for success.
    EXPECT_TRUE(reaction.IsCompleted());
    // The token outlives the view, so cancelling it now shows that the fade registered with it
    // copes with the view being gone.
    talk.Cancel();
}

}  // namespace
}  // namespace ReactionsTest
