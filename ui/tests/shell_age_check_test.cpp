// The parental check, answered by taps on its drawn pad: where it applies, what it answers, and
// that a second flow shares the check already showing.
#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "modals_fakes.h"
#include "render_image_support.h"
#include "screen_image_support.h"
#include "shell_test_world.h"
#include "ui/shell/age_check/age_check_alert.h"
#include "ui/shell/age_check/age_check_alert_presenter.h"
#include "ui/shell/age_check/age_check_templates.h"

namespace ShellTest {
namespace {

using ::testing::Contains;
using UI::Shell::AgeCheck::AgeCheckAlert;
using UI::Shell::AgeCheck::AgeCheckAlertPresenter;
using UI::Shell::AgeCheck::AgeCheckPlacement;
using UI::Shell::AgeCheck::AgeCheckResult;

class AgeCheck : public ShellWorld {
  protected:
    AgeCheck() {
        // The phone's portrait layout, so the whole pad is on the screen for the taps.
        moreAlerts = {UI::Shell::Templates::AgeCheckAlert()};
        Compose([this](Di::Context& c) {
            c.AddBindings([this](Di::Container& container) {
                container.BindInstance<Services::Analytics::IAnalyticsService>(analytics);
                container.BindInstance<Services::RemoteConfig::IRemoteConfigService>(remote);
            });
            c.AddInstaller<UI::Shell::AgeCheck::AgeCheckInstaller>();
        });
        presenter = app.Container().Resolve<AgeCheckAlertPresenter>();
    }

    void Configure(const std::string& placements) {
        remote->values["ageCheckPlacements"] = Services::RemoteConfig::ParameterVariant(placements);
    }

    // Starts a flow at `placement`; its answer lands in the returned slot.
    std::shared_ptr<std::optional<AgeCheckResult>> Ask(AgeCheckPlacement placement) {
        auto answer = std::make_shared<std::optional<AgeCheckResult>>();
        [](Async::Task<AgeCheckResult> task, std::shared_ptr<std::optional<AgeCheckResult>> slot)
            -> Async::Task<> { *slot = co_await task; }(presenter->Present(placement), answer).Forget();
        loop.RunFor(0.5);
        return answer;
    }

    Engine::Ref<AgeCheckAlert> Showing() const { return alerts->Current().As<AgeCheckAlert>(); }

    void Type(int number) {
        for (char digit : std::to_string(number)) ui.Tap(Showing()->GetParts().digits[digit - '0']);
    }
    // A product has two digits; a wrong one that the question cannot have.
    int WrongAnswer() const { return Showing()->Challenge().Answer() == 99 ? 98 : 99; }

    Engine::LogCapture log;
    ScreenImages::Camera camera{*canvas};
    std::shared_ptr<ModalsTest::RecordingAnalytics> analytics =
        std::make_shared<ModalsTest::RecordingAnalytics>();
    std::shared_ptr<ModalsTest::ScriptedRemoteConfig> remote =
        std::make_shared<ModalsTest::ScriptedRemoteConfig>();
    std::shared_ptr<AgeCheckAlertPresenter> presenter;
};

struct PlacementCase {
    const char* name;
    AgeCheckPlacement placement;
    std::optional<std::string> remoteList;
    bool checked;
    friend void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }
};

class AgeCheckPlacements : public AgeCheck, public ::testing::WithParamInterface<PlacementCase> {};

// The parents' areas are checked whatever the remote list says; a list that cannot be read checks
// everywhere rather than throwing into the flow.
TEST_P(AgeCheckPlacements, ChecksWhereItApplies) {
    const auto& c = GetParam();
    if (c.remoteList) Configure(*c.remoteList);
    auto answer = Ask(c.placement);
    if (!c.checked) {
        EXPECT_EQ(*answer, AgeCheckResult::NotRequired);
        EXPECT_FALSE(Showing());
        return;
    }
    ASSERT_TRUE(Showing());
    EXPECT_FALSE(answer->has_value()) << "waits for the grown-up";
    // The close button shows only where the remote flag or a parents' area asks for it: guessing
    // ends every check.
    for (int attempt = 0; attempt < AgeCheckAlert::MaxAttempts; ++attempt) {
        Type(WrongAnswer());
        loop.RunFor(1);
    }
    EXPECT_EQ(*answer, AgeCheckResult::Failed);
}

INSTANTIATE_TEST_SUITE_P(
    Placements, AgeCheckPlacements,
    ::testing::Values(
        PlacementCase{"DeleteWithTheLocalDefault", AgeCheckPlacement::DeletePersonalData, std::nullopt, true},
        PlacementCase{"SignInWithAnEmptyRemoteList", AgeCheckPlacement::SignIn, "[]", true},
        PlacementCase{"RePersonalizeNotListed", AgeCheckPlacement::RePersonalize, "[0,1]", true},
        PlacementCase{"LinkOutWithAMalformedList", AgeCheckPlacement::LinkOut, "{\"0\":1}", true},
        PlacementCase{"OnBoardingNotListed", AgeCheckPlacement::OnBoarding, "[1]", false},
        PlacementCase{"OnBoardingListed", AgeCheckPlacement::OnBoarding, "[0]", true},
        PlacementCase{"GreetingWithATextThatIsNotJson", AgeCheckPlacement::Greeting, "[1,", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AgeCheck, TheRightProductPassesAndTheAlertLeaves) {
    auto answer = Ask(AgeCheckPlacement::SignIn);
    Type(Showing()->Challenge().Answer());
    loop.RunFor(1);
    EXPECT_EQ(*answer, AgeCheckResult::Passed);
    EXPECT_EQ(alerts->QueueSize(), 0);
    EXPECT_THAT(analytics->events, Contains("age_modal/close isAgeValid=True"));
}

TEST_F(AgeCheck, ASecondFlowAwaitsTheCheckShowing) {
    auto first = Ask(AgeCheckPlacement::DeletePersonalData);
    auto second = Ask(AgeCheckPlacement::SignIn);
    EXPECT_EQ(alerts->QueueSize(), 1);
    EXPECT_FALSE(second->has_value());
    Type(Showing()->Challenge().Answer());
    loop.RunFor(1);
    EXPECT_EQ(*first, AgeCheckResult::Passed);
    EXPECT_EQ(*second, AgeCheckResult::Passed);
}

TEST_F(AgeCheck, GuessingEndsTheCheckAfterThreeWrongAnswers) {
    auto answer = Ask(AgeCheckPlacement::SignIn);
    for (int attempt = 0; attempt < AgeCheckAlert::MaxAttempts; ++attempt) {
        ASSERT_FALSE(answer->has_value());
        const int wrong = WrongAnswer();
        Type(wrong);
        if (attempt + 1 == AgeCheckAlert::MaxAttempts) break;
        // The pad rests before the next question; taps meanwhile count for nothing.
        Type(11);
        EXPECT_EQ(Showing()->TypedAnswer(), std::to_string(wrong));
        loop.RunFor(1);
        EXPECT_EQ(Showing()->TypedAnswer(), "") << "a new question";
    }
    loop.RunFor(1);
    EXPECT_EQ(*answer, AgeCheckResult::Failed);
    EXPECT_EQ(alerts->QueueSize(), 0);
    EXPECT_THAT(analytics->events, Contains("age_modal/close isAgeValid=False"));
}

TEST_F(AgeCheck, EraseTakesBackTheLastDigitOnly) {
    Ask(AgeCheckPlacement::SignIn);
    auto erase = Showing()->GetParts().backspace;
    ui.Tap(erase);
    EXPECT_EQ(Showing()->TypedAnswer(), "");
    ui.Tap(Showing()->GetParts().digits[4]);
    ui.Tap(erase);
    ui.Tap(Showing()->GetParts().digits[7]);
    EXPECT_EQ(Showing()->TypedAnswer(), "7");
    EXPECT_EQ(Showing()->GetParts().cells[0]->GetText(), "7");
}

// What a parent sees at the settings' delete button; a child finds nothing to type a year into.
TEST_F(AgeCheck, LooksLikeAQuestionForGrownUps) {
    Ask(AgeCheckPlacement::DeletePersonalData);
    Showing()->Seed(7);
    ui.Tap(Showing()->GetParts().digits[4]);
    EXPECT_TRUE(RenderTest::MatchesReference(camera.Draw(), "age_check_alert"));
}

}  // namespace
}  // namespace ShellTest
