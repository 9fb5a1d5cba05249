// The parents' questionnaire driven by taps on the virtual clock: its steps in order behind the
// age gate, what each stores and reports, going back, declining, and the presses that must not
// complete a step twice.
#include <gmock/gmock.h>

#include "questionnaire_world.h"

namespace QuestionnaireTest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using UI::OnBoarding::ChildAgeOnBoardingStepScreen;
using UI::OnBoarding::InfoOnBoardingStepScreen;
using UI::OnBoarding::MicrophoneAccessOnBoardingStepScreen;
using UI::OnBoarding::NameOnBoardingStepScreen;
using UI::OnBoarding::OnBoardingStepScreen;
using UI::OnBoarding::ParentsWishesOnBoardingScreen;
using UI::OnBoarding::TopicsOnBoardingStepScreen;
using UI::OnBoarding::TopicType;

// Composes the whole questionnaire in the constructor but does not open it, so a test can still
// change permissions or remote values before Open(). Tests walk the steps by fetching the current
// one with Step, which is empty when another type of step is showing, and by tapping its parts.
// Tap lets half a second pass, long enough for the next step to be in place.
class Questionnaire : public QuestionnaireWorld {
  protected:
    Questionnaire() { ComposeQuestionnaire(); }

    // Works only while the topics step is current, since that step is dereferenced without a
    // check. A topic that has no button gives an empty reference.
    Engine::Ref<UI::OnBoarding::TopicButton> Topic(TopicType topic) {
        for (const auto& button : Step<TopicsOnBoardingStepScreen>()->TopicButtons())
            if (button->Topic() == topic) return button;
        return {};
    }
    // Through the gate to the name step.
    void ToNameStep() {
        // ASSERT_TRUE can only be used in a function returning void, so this hands nothing back
        // and callers fetch the name step themselves.
        Open();
        Tap(Step<InfoOnBoardingStepScreen>()->ContinueButton());
        PassGate();
        ASSERT_TRUE(Step<NameOnBoardingStepScreen>());
    }
};

TEST_F(Questionnaire, AParentGoesThroughEveryStepBehindTheGateAndTheAnswersAreKept) {
    // Without the grant the microphone step stays on screen to be answered. With it, the step
    // would complete during its own set-up and there would be no allow button to tap.
    permissions->granted[Services::Permissions::PermissionType::Microphone] = false;
    Open();
    ASSERT_TRUE(Step<InfoOnBoardingStepScreen>());
    Tap(Step<InfoOnBoardingStepScreen>()->ContinueButton());
    ASSERT_TRUE(Gate()) << "the questionnaire is for grown-ups";
    EXPECT_TRUE(Step<InfoOnBoardingStepScreen>()) << "the step waits for the gate";
    PassGate();

    auto name = Step<NameOnBoardingStepScreen>();
    ASSERT_TRUE(name);
    EXPECT_FALSE(name->GetFieldParts().continueButton->Button()->Interactable()) << "no name yet";
    TypeInto(name->GetFieldParts().inputField, "Mia");
    EXPECT_TRUE(name->GetFieldParts().continueButton->Button()->Interactable());
    Tap(name->GetFieldParts().continueButton);

    auto age = Step<ChildAgeOnBoardingStepScreen>();
    ASSERT_TRUE(age);
    EXPECT_EQ(age->GetParts().nameText->GetText(), "How old is Mia?");
    // The pad's buttons count from zero while ages start at one, so index 5 stores age 6.
    Tap(age->Pad()->Buttons()[5]);

    ASSERT_TRUE(Step<TopicsOnBoardingStepScreen>());
    // Continue stays hidden until a topic has been chosen.
    EXPECT_FALSE(Step<TopicsOnBoardingStepScreen>()->ContinueButton()->GameObject().ActiveSelf());
    Tap(Topic(TopicType::Space));
    Tap(Topic(TopicType::Food));
    Tap(Step<TopicsOnBoardingStepScreen>()->ContinueButton());

    auto wishes = Step<ParentsWishesOnBoardingScreen>();
    ASSERT_TRUE(wishes);
    TypeInto(wishes->GetFieldParts().inputField, "Talk about stars");
    Tap(wishes->GetFieldParts().continueButton);

    auto microphone = Step<MicrophoneAccessOnBoardingStepScreen>();
    ASSERT_TRUE(microphone);
    // The grant is switched on just before the tap, so the request made by the allow button is the
    // one that succeeds.
    permissions->granted[Services::Permissions::PermissionType::Microphone] = true;
    Tap(microphone->AllowButton());

    EXPECT_TRUE(run.IsCompleted());
    EXPECT_EQ(overlay->StackSize(), 0) << "the overlay goes";
    EXPECT_TRUE(service->IsOnBoardingPassed());
    EXPECT_FALSE(service->IsOnBoardingSkipped());
    EXPECT_TRUE(service->IsOnBoardingStarted());
    // The whole run raises a single data update, however many answers were stored along the way.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(service->ChildName(), "Mia");
    EXPECT_EQ(service->ChildAge(), 6);
    EXPECT_THAT(service->Topics(), ElementsAre("Space", "Food"));
    EXPECT_EQ(service->ParentWishes(), "Talk about stars");
    // A superset check, because step_started and permission events are recorded in between. Their
    // order is left to the other tests.
    EXPECT_THAT(
        analytics->events,
        testing::IsSupersetOf({"onboarding/step_completed question_id=Info selected_option=continue",
                               "onboarding/step_completed question_id=Name selected_option=continue",
                               "onboarding/step_completed question_id=ChildAge selected_option=continue",
                               "onboarding/step_completed question_id=Topics selected_option=continue",
                               "onboarding/step_completed question_id=ParentWishes selected_option=continue",
                               "permission_modal/accept permission_type=Microphone placement=OnBoarding",
                               "onboarding/step_completed question_id=MicrophonePermission "
                               "selected_option=continue"}));
    // The child's data reaches neither the analytics nor the log.
    for (const char* given : {"Mia", "stars", "Space", "Food"}) {
        // Looks for each answer as a substring of every event and log entry, so an answer hidden
        // inside a longer parameter would be caught too.
        EXPECT_THAT(analytics->events, testing::Each(Not(HasSubstr(given)))) << given;
        for (const auto& entry : log.Entries()) EXPECT_THAT(entry.message, Not(HasSubstr(given)));
    }
}

TEST_F(Questionnaire, AFailedGateKeepsTheInfoStepAndContinueAsksAgain) {
    Open();
    auto info = Step<InfoOnBoardingStepScreen>();
    Tap(info->ContinueButton());
    ASSERT_TRUE(Gate());
    // Closing the gate counts as failing it: the info step stays the same object, reports no
    // completion, and its button takes presses again.
    Tap(Gate()->GetParts().closeButton);
    EXPECT_FALSE(Gate());
    EXPECT_EQ(Step<InfoOnBoardingStepScreen>(), info) << "a failed gate keeps the step";
    EXPECT_EQ(Count("onboarding/step_completed question_id=Info selected_option=continue"), 0);
    EXPECT_TRUE(info->ContinueButton()->Button()->Interactable());
    Tap(info->ContinueButton());
    EXPECT_TRUE(Gate()) << "continue asks again";
}

TEST_F(Questionnaire, WhileTheGateShowsContinueTakesNoPressAndTheStepCompletesOnce) {
    Open();
    auto info = Step<InfoOnBoardingStepScreen>();
    Tap(info->ContinueButton());
    ASSERT_TRUE(Gate());
    EXPECT_TRUE(info->IsCheckingAge());
    EXPECT_FALSE(info->ContinueButton()->Button()->Interactable());
    info->ContinueButton()->Animate();  // what a second press does, were the button still taking them
    loop.RunFor(0.5);
    // The forced second press must not queue another gate behind the first. One alert in the queue
    // here, and one completion after PassGate(), show that the press was ignored.
    EXPECT_EQ(alerts->QueueSize(), 1);
    PassGate();
    EXPECT_TRUE(Step<NameOnBoardingStepScreen>());
    EXPECT_EQ(Count("onboarding/step_completed question_id=Info selected_option=continue"), 1);
}

TEST_F(Questionnaire, WithoutTheGateInItsPlacementsTheInfoStepGoesOnAtOnce) {
    // Set after the service has been bootstrapped and still honoured, so the gate's placements are
    // read when continue is pressed and not once at start.
    remote->values["ageCheckPlacements"] = ParameterVariant(std::string("[]"));
    Open();
    Tap(Step<InfoOnBoardingStepScreen>()->ContinueButton());
    EXPECT_FALSE(Gate());
    EXPECT_TRUE(Step<NameOnBoardingStepScreen>());
}

TEST_F(Questionnaire, DecliningAtInfoEndsItAsSkippedAndReportsTheStepsNeverShown) {
    Open();
    Tap(Step<InfoOnBoardingStepScreen>()->GetParts().skip);
    EXPECT_TRUE(run.IsCompleted());
    // Declining sets both flags: passed, so the questionnaire counts as ended, and skipped, to
    // tell it from one that was answered.
    EXPECT_TRUE(service->IsOnBoardingPassed());
    EXPECT_TRUE(service->IsOnBoardingSkipped());
    EXPECT_TRUE(service->IsOnBoardingStarted());
    // An exact list in order. The step on screen completes with "skip", and each of the five steps
    // after it is reported as completed with "none", without a step_started of its own.
    EXPECT_THAT(
        analytics->events,
        ElementsAre("onboarding/step_started question_id=Info",
                    "onboarding/step_completed question_id=Info selected_option=skip",
                    "onboarding/step_completed question_id=Name selected_option=none",
                    "onboarding/step_completed question_id=ChildAge selected_option=none",
                    "onboarding/step_completed question_id=Topics selected_option=none",
                    "onboarding/step_completed question_id=ParentWishes selected_option=none",
                    "onboarding/step_completed question_id=MicrophonePermission selected_option=none"));
    EXPECT_TRUE(service->StartOnboarding().IsCompleted()) << "an ended questionnaire does not open again";
}

TEST_F(Questionnaire, BackFromTheNameStepShowsInfoAgainAndKeepsTheTypedName) {
    ToNameStep();
    auto name = Step<NameOnBoardingStepScreen>();
    TypeInto(name->GetFieldParts().inputField, "Leo");
    Tap(name->GetParts().back);
    ASSERT_TRUE(Step<InfoOnBoardingStepScreen>());
    // Returning to a step starts it again, so Info is reported twice: once on opening and once on
    // coming back.
    EXPECT_EQ(Count("onboarding/step_started question_id=Info"), 2);
    // The name was never confirmed with continue. Leaving the step by its back button is enough to
    // store it, and the field is filled from the service on the next visit.
    EXPECT_EQ(service->ChildName(), "Leo") << "kept when the step is left";
    Tap(Step<InfoOnBoardingStepScreen>()->ContinueButton());
    PassGate();
    ASSERT_TRUE(Step<NameOnBoardingStepScreen>());
    EXPECT_EQ(Step<NameOnBoardingStepScreen>()->GetFieldParts().inputField->Text(), "Leo");
}

TEST_F(Questionnaire, TwoPressesCompleteAStepOnce) {
    ToNameStep();
    auto name = Step<NameOnBoardingStepScreen>();
    TypeInto(name->GetFieldParts().inputField, "Ida");
    // Animate() is called directly, without the wait that Tap makes, so both presses fall before
    // the step has had time to leave.
    name->GetFieldParts().continueButton->Animate();
    name->GetFieldParts().continueButton->Animate();
    loop.RunFor(0.5);
    EXPECT_EQ(Count("onboarding/step_completed question_id=Name selected_option=continue"), 1);
    auto age = Step<ChildAgeOnBoardingStepScreen>();
    ASSERT_TRUE(age);
    // Index 2 is age 3 and index 7 would be age 8. Only the first press may store its value.
    age->Pad()->Buttons()[2]->Animate();
    age->Pad()->Buttons()[7]->Animate();
    loop.RunFor(0.5);
    EXPECT_EQ(service->ChildAge(), 3) << "the second number lands on a step already leaving";
    EXPECT_EQ(Count("onboarding/step_completed question_id=ChildAge selected_option=continue"), 1);

    auto topics = Step<TopicsOnBoardingStepScreen>();
    ASSERT_TRUE(topics);
    Tap(Topic(TopicType::Robots));
    topics->ContinueButton()->Animate();
    topics->ContinueButton()->Animate();
    // A third press, this time on skip, while the step is already completing. The wishes step
    // being current afterwards shows that the questionnaire moved forward by exactly one step.
    topics->GetParts().skip->Click();
    loop.RunFor(0.5);
    EXPECT_EQ(Count("onboarding/step_completed question_id=Topics selected_option=continue"), 1);
    EXPECT_TRUE(Step<ParentsWishesOnBoardingScreen>());
}

TEST_F(Questionnaire, AGrantedMicrophoneCompletesItsStepInItsSetUpOnce) {
    // Set before the walk begins, because the microphone step looks at the permission as soon as
    // it is set up.
    permissions->granted[Services::Permissions::PermissionType::Microphone] = true;
    ToNameStep();
    Tap(Step<NameOnBoardingStepScreen>()->GetParts().skip);
    Tap(Step<ChildAgeOnBoardingStepScreen>()->GetParts().skip);
    Tap(Step<TopicsOnBoardingStepScreen>()->GetParts().skip);
    Tap(Step<ParentsWishesOnBoardingScreen>()->GetParts().skip);
    EXPECT_TRUE(run.IsCompleted());
    // Completing during set-up still counts as "continue", and the permission modal is still
    // reported as shown once.
    EXPECT_EQ(Count("onboarding/step_completed question_id=MicrophonePermission selected_option=continue"),
              1);
    EXPECT_EQ(Count("permission_modal/shown permission_type=Microphone placement=OnBoarding"), 1);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(service->ChildName(), "");
}

TEST_F(Questionnaire, DontAllowMovesOnWithSkipAndARefusalKeepsTheStep) {
    ToNameStep();
    // Four skips lead past the name, age, topics and wishes steps to the microphone step.
    for (int i = 0; i < 4; ++i) {
        // The base class has to be named in this call: inside the fixture, plain Questionnaire
        // means the fixture class itself and hides the method of that name.
        auto step =
            QuestionnaireWorld::Questionnaire()->StepsNavigator()->Current().As<OnBoardingStepScreen>();
        Tap(step->GetParts().skip);
    }
    auto microphone = Step<MicrophoneAccessOnBoardingStepScreen>();
    ASSERT_TRUE(microphone);
    // The permission is not granted in this test, so allowing is refused. That reports a decline
    // and leaves the same step object in place, where "don't allow" can still move on.
    Tap(microphone->AllowButton());
    EXPECT_EQ(Step<MicrophoneAccessOnBoardingStepScreen>(), microphone) << "a refusal keeps the step";
    EXPECT_EQ(Count("permission_modal/decline permission_type=Microphone placement=OnBoarding"), 1);
    Tap(microphone->DontAllowButton());
    EXPECT_TRUE(run.IsCompleted());
    EXPECT_EQ(Count("onboarding/step_completed question_id=MicrophonePermission selected_option=skip"), 1);
}

// Checks the two layout helpers as plain functions of viewport and content height, with no world
// behind them.
TEST(QuestionnaireLayout, FillsARoomyViewportAndScrollsOnlyPastFivePixels) {
    struct Case {
        float viewport, content;
        std::optional<float> spacing;
        bool scrolls;
    };
    // With 100 units to spare (800 against 700) the spacing is 80, with 50 to spare there is none.
    // Content 5 units too tall (805) still does not scroll, while 6 (806) does, so the tolerance
    // includes 5.
    const Case cases[] = {{800, 700, 80.f, false},
                          {800, 750, std::nullopt, false},
                          {800, 806, std::nullopt, true},
                          {800, 805, std::nullopt, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        EXPECT_EQ(OnBoardingStepScreen::FillingSpacing(c.viewport, c.content), c.spacing);
        EXPECT_EQ(OnBoardingStepScreen::ContentScrolls(c.viewport, c.content), c.scrolls);
    }
}

TEST(QuestionnaireTexts, OnlyTheLiteralPlaceholderTakesTheName) {
    // Every exact "{0}" is replaced. In the second text "{0:x}" stays, and "{{0}}" becomes "{Mia}"
    // because doubled braces are no escape here: the inner "{0}" is taken and the outer pair is
    // left.
    EXPECT_EQ(UI::OnBoarding::ReplaceNamePlaceholder("How old is {0}? {0}!", "Mia"), "How old is Mia? Mia!");
    EXPECT_EQ(UI::OnBoarding::ReplaceNamePlaceholder("{1} {0:x} {{0}} {", "Mia"), "{1} {0:x} {Mia} {");
    // A value outside the enum has to give a fixed id, so an unknown step cannot break the report.
    EXPECT_EQ(UI::OnBoarding::StepTypeToScreenId(static_cast<UI::OnBoarding::OnBoardingStep>(9)),
              "undefined");
}

}  // namespace
}  // namespace QuestionnaireTest
