// The greeting onboarding on the chat screen, driven by taps on the virtual clock: when it starts,
// the child's and the parent's paths with the age gate, a run that fails, and what never leaves
// the device.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/configs/remote_config_defaults.h"
#include "greeting_world.h"

namespace ChatTest {
namespace {

// Adds to the greeting world a choice of remote values, which the derived fixtures use to change
// one setting each.
class GreetingOnBoarding : public GreetingWorld {
  protected:
    explicit GreetingOnBoarding(std::map<std::string, std::string> remoteValues = {})
        : GreetingWorld(std::move(remoteValues)) {}

    // True when all four parts that the greeting hides are visible together, so one part left
    // hidden is enough to fail the check.
    bool ChatControlsShown() {
        return Shown(headerContainer) && Shown(record->RecordButton()) && Shown(bottomBackground) &&
               Shown(userResponseContainer);
    }
};

// Each of the first three rows differs from the last in one condition, so each condition is shown
// to stop the start by itself. The row that does start comes last, because it leaves a greeting
// running.
TEST_F(GreetingOnBoarding, StartsOnlyForTheGreetingPlacementWhileItIsDueAndNotRunning) {
    struct Case {
        std::string name;
        Placement placement;
        bool wasGreet;
        bool greetRunning;
        bool starts;
    };
    for (const Case& c : std::vector<Case>{{"at session start", Placement::OnStart, false, false, false},
                                           {"already played", Placement::OnGreet, true, false, false},
                                           {"already running", Placement::OnGreet, false, true, false},
                                           {"due", Placement::OnGreet, false, false, true}}) {
        onBoarding->placement = c.placement;
        onBoarding->wasGreet = c.wasGreet;
        // The running flag is set directly on the shared state record, which stands in for a
        // greeting in progress without playing one.
        container->Resolve<MainAssistantScreenStateData>()->IsOnBoardingGreet = c.greetRunning;
        EXPECT_EQ(Start(), c.starts) << c.name;
    }
}

TEST_F(GreetingOnBoarding, AChildHearsTheGreetingChoosesAndTalksAtOnce) {
    ASSERT_TRUE(Start());
    loop.RunFrames(2);
    EXPECT_FALSE(Shown(headerContainer)) << "the body takes the place of the headers";
    // A top offset of 0 lets the body reach the top edge of its parent. Once the headers return,
    // the offset is minus their height, which leaves them their room again.
    EXPECT_FLOAT_EQ(body->OffsetMax().y, 0);
    EXPECT_FALSE(Shown(record->RecordButton()));
    // The lines are answered only after the start, so the checks above see the screen while the
    // greeting still waits for them.
    AnswerAll();
    RunToButtons();
    EXPECT_TRUE(Shown(roleButtons));
    EXPECT_TRUE(Shown(bubble.container));
    EXPECT_EQ(Stages("started", "Greetings"), 1);
    EXPECT_EQ(Stages("started", "Two buttons"), 1);

    ui.Tap(childButton);
    loop.RunFor(6);
    EXPECT_EQ(Option("Two buttons"), "Child");
    EXPECT_EQ(ShownAnswer(), "Let's play!");
    EXPECT_FALSE(Shown(roleButtons));
    EXPECT_TRUE(ChatControlsShown()) << "the child can talk now";
    EXPECT_FLOAT_EQ(body->OffsetMax().y, -headerContainer->Height());
    EXPECT_TRUE(onBoarding->wasGreet);
    // The child's path opens no questionnaire, and the chat adds no greeting of its own after the
    // pet's line.
    EXPECT_EQ(onBoarding->questionnaires, 0);
    EXPECT_EQ(greetingsAfter, 0) << "the child's own greeting was the pet's line";

    // The greeting counts as played before the child has spoken, but the stored answers go with
    // the first turn. The flag is therefore read on both sides of ChildSpeaks.
    EXPECT_TRUE(controller->IsRequestsSend()) << "the answers stay until the child's first turn";
    ChildSpeaks("Hello!");
    EXPECT_FALSE(controller->IsRequestsSend());
    EXPECT_FALSE(Start()) << "played once";
}

// The local defaults ask the parental check at the greeting.
TEST(GreetingOnBoardingDefaults, TheParentsChoiceIsBehindTheAgeGate) {
    const auto placements = Configs::RemoteConfigDefaults{}.ageCheckPlacements;
    EXPECT_NE(std::find(placements.begin(), placements.end(),
                        static_cast<int>(UI::Shell::AgeCheck::AgeCheckPlacement::Greeting)),
              placements.end());
}

TEST_F(GreetingOnBoarding, AParentPassesTheGateHearsTheParentsLineAndFillsInTheQuestionnaire) {
    // This makes the questionnaire a pending task, so the test decides when the parent finishes it
    // and can look at the state in between.
    onBoarding->questionnaire.emplace();
    ASSERT_TRUE(Start());
    AnswerAll();
    RunToButtons();

    ui.Tap(parentButton);
    loop.RunFor(1);
    ASSERT_TRUE(Gate()) << "a parent is asked for the check";
    EXPECT_FALSE(parentButton->Interactable()) << "no role tap while the check runs";
    EXPECT_FALSE(childButton->Interactable());
    // The click goes to the button directly instead of through the event system, so it is up to
    // the disabled button to ignore it.
    parentButton->Click();
    loop.RunFor(1);
    EXPECT_EQ(onBoarding->questionnaires, 0) << "a tap under the gate does not pass it";

    PassGate();
    loop.RunFor(5);
    EXPECT_EQ(Option("Two buttons"), "Parent");
    EXPECT_EQ(ShownAnswer(), "Hello, grown-up!");
    EXPECT_EQ(onBoarding->questionnaires, 1);
    EXPECT_EQ(greetingsAfter, 0) << "the chat greets after the questionnaire";
    // Showing the questionnaire does not complete the greeting. It counts as played once the
    // pending task has its result, as the checks after TrySetResult show.
    EXPECT_FALSE(onBoarding->wasGreet);

    onBoarding->questionnaire->TrySetResult();
    loop.RunFrames(3);
    EXPECT_EQ(greetingsAfter, 1);
    EXPECT_TRUE(onBoarding->wasGreet);
    EXPECT_TRUE(Shown(headerContainer));
}

TEST_F(GreetingOnBoarding, AGateClosedWithoutPassingBringsTheButtonsBackAndNothingBehindIt) {
    ASSERT_TRUE(Start());
    AnswerAll();
    RunToButtons();
    ui.Tap(parentButton);
    loop.RunFor(1);
    // Closing the gate leads back to the choice and not to an error: the buttons can be tapped
    // again and no role is recorded.
    FailGate();
    EXPECT_FALSE(Gate());
    EXPECT_TRUE(Shown(roleButtons));
    EXPECT_TRUE(parentButton->Interactable());
    EXPECT_EQ(onBoarding->questionnaires, 0);
    EXPECT_EQ(Option("Two buttons"), "none");
    // The count is still 1 from the first time the buttons appeared, so going back to them does
    // not inflate the analytics.
    EXPECT_EQ(Stages("started", "Two buttons"), 1) << "the round is not announced again";
    EXPECT_FALSE(onBoarding->wasGreet);

    // The same parent may try again. The second pass through the gate opens the questionnaire for
    // the first time.
    ui.Tap(parentButton);
    loop.RunFor(1);
    PassGate();
    loop.RunFor(5);
    EXPECT_EQ(onBoarding->questionnaires, 1);
}

class GreetingWithoutGate : public GreetingOnBoarding {
  protected:
    // An empty list takes the greeting out of the places where the age check is asked, so the tap
    // on the parent button leads on without a gate.
    GreetingWithoutGate() : GreetingOnBoarding({{"ageCheckPlacements", "[]"}}) {}
};

TEST_F(GreetingWithoutGate, AParentGoesStraightToTheQuestionnaireWhereTheGreetingIsNotChecked) {
    ASSERT_TRUE(Start());
    AnswerAll();
    RunToButtons();
    ui.Tap(parentButton);
    loop.RunFor(5);
    EXPECT_FALSE(Gate());
    EXPECT_EQ(onBoarding->questionnaires, 1);
    // The questionnaire was not made pending in this test, so it finishes by itself and the chat's
    // greeting follows within the same five seconds.
    EXPECT_EQ(greetingsAfter, 1);
}

class GreetingWithBannerHidden : public GreetingOnBoarding {
  protected:
    // The banner is hidden during the greeting with this setting, which lets the test check that a
    // failed run brings it back.
    GreetingWithBannerHidden() : GreetingOnBoarding({{"hideBannerOnOnBoardingGreeting", "true"}}) {}
};

// Wherever the run fails, the chat comes back whole, the greeting still counts as due, and the
// error panel's retry runs it again.
TEST_F(GreetingWithBannerHidden, AFailedRunRestoresTheChatAndOffersTheGreetingAgain) {
    struct Case {
        std::string name;
        bool failGreetLine;
    };
    // One run fails early, while the lines are still awaited, and the other late, after the role,
    // the gate and the questionnaire. Both must end in the same restored chat.
    for (const Case& c :
         std::vector<Case>{{"the relay's greeting fails", true}, {"the questionnaire fails", false}}) {
        SCOPED_TRACE(c.name);
        // Each case asks for a personalisation again, as the settings do.
        onBoarding->wasGreet = false;
        onBoarding->RequestPersonalization();
        loop.RunFrames(2);
        // A fresh pending questionnaire is needed for each case, since a task that has already
        // failed cannot be given another outcome.
        onBoarding->questionnaire.emplace();
        // The counters keep growing over both cases, so each case compares against the values
        // taken before its own start.
        const int hides = ads->hides;
        const int requests = bulkRequests;
        ASSERT_TRUE(Start());
        loop.RunFrames(2);
        EXPECT_EQ(ads->hides, hides + 1);
        if (c.failGreetLine) {
            // AnswerAll has not been called on this path, so the greeting's line is still open and
            // can be made to fail.
            lines[GreetOnBoardingStep::Greet].TrySetException(
                std::make_exception_ptr(std::runtime_error("relay down")));
            loop.RunFor(1);
        } else {
            AnswerAll();
            RunToButtons();
            ui.Tap(parentButton);
            loop.RunFor(1);
            PassGate();
            loop.RunFor(5);
            onBoarding->questionnaire->TrySetException(std::make_exception_ptr(std::runtime_error("closed")));
            loop.RunFrames(2);
        }
        EXPECT_TRUE(Shown(headerContainer));
        EXPECT_TRUE(Shown(record->RecordButton()));
        EXPECT_TRUE(Shown(bottomBackground));
        EXPECT_FALSE(Shown(roleButtons));
        EXPECT_FLOAT_EQ(body->OffsetMax().y, -headerContainer->Height());
        // Comparing the totals shows that every hide so far has been matched by a show, including
        // those of the earlier case.
        EXPECT_EQ(ads->shows, ads->hides) << "the banner is back";
        EXPECT_FALSE(container->Resolve<MainAssistantScreenStateData>()->IsOnBoardingGreet);
        EXPECT_FALSE(onBoarding->wasGreet) << "a greeting that did not play stays due";
        EXPECT_TRUE(Shown(errorContainer)) << "the error panel offers a retry";

        ui.Tap(retryButton);
        loop.RunFrames(3);
        EXPECT_FALSE(Shown(errorContainer));
        // A retry that only went on from the failed step would leave the request count unchanged.
        EXPECT_EQ(bulkRequests, requests + 1) << "the retry asks for the lines again and starts over";
        EXPECT_FALSE(Shown(headerContainer));
        // The retry asked for its lines anew, so they have to be answered again before the buttons
        // can appear.
        AnswerAll();
        RunToButtons();
        EXPECT_TRUE(Shown(roleButtons));
        // The retried run is finished on the child's path in both cases, which needs no gate and
        // no questionnaire, and it leaves nothing running when the next case starts.
        ui.Tap(childButton);
        loop.RunFor(6);
        ChildSpeaks("hi");
        EXPECT_TRUE(onBoarding->wasGreet);
    }
}

TEST_F(GreetingOnBoarding, TheRoleButtonsAreListenedToOnceHoweverOftenTheGreetingRuns) {
    // The greeting is played to its end twice on the same buttons, with the request making it due
    // again before each run.
    for (int run = 0; run < 2; ++run) {
        onBoarding->wasGreet = false;
        onBoarding->RequestPersonalization();
        loop.RunFrames(2);
        ASSERT_TRUE(Start());
        AnswerAll();
        RunToButtons();
        ui.Tap(childButton);
        loop.RunFor(6);
        ChildSpeaks("hi");
    }
    // A listener added on every run would give 2 here, and one tap would then be handled twice.
    EXPECT_EQ(parentButton->OnClick().ListenerCount(), 1u);
    EXPECT_EQ(childButton->OnClick().ListenerCount(), 1u);
}

TEST_F(GreetingOnBoarding, NoChildsDataNorThePetsLinesReachTheLogOrAnalytics) {
    // An unusual name is used so that finding it in the output can hardly be a coincidence.
    onBoarding->childName = "Zephyrine";
    ASSERT_TRUE(Start());
    AnswerAll();
    RunToButtons();
    // The parent's path is taken because it also passes the gate and the questionnaire, and so
    // gives more steps a chance to log something.
    ui.Tap(parentButton);
    loop.RunFor(1);
    PassGate();
    loop.RunFor(5);
    ChildSpeaks("my secret word is pineapple");
    // Each entry is a fragment, not a whole sentence, so a line that was shortened or built into a
    // longer message is still found. "grown-up" comes from the parent's line and "pineapple" from
    // the child's speech just above.
    for (const std::string secret :
         {"Zephyrine", "songs about the sea", "Dinosaurs", "I am Mooble", "grown-up", "pineapple"}) {
        EXPECT_FALSE(log.Contains(secret)) << secret;
        // The search covers everything the analytics recorded in one string, so it does not depend
        // on which event or parameter might carry the text.
        EXPECT_EQ(analytics->Everything().find(secret), std::string::npos) << secret;
    }
}

}  // namespace
}  // namespace ChatTest
