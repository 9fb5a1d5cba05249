// How the questionnaire looks to a parent: its opening step and its topics step, drawn at a third
// of the phone's reference size.
#include <gtest/gtest.h>

#include "questionnaire_world.h"
#include "render_image_support.h"
#include "screen_image_support.h"

namespace QuestionnaireTest {
namespace {

class QuestionnaireLooks : public QuestionnaireWorld {
  protected:
    QuestionnaireLooks() { ComposeQuestionnaire(); }

    // Every sprite the steps name is in the generated sheet, and the display face is installed.
    void TearDown() override {
        for (const auto& error : log.Messages(Engine::LogType::Error)) {
            EXPECT_EQ(error.find("sprite"), std::string::npos) << error;
            EXPECT_EQ(error.find("font"), std::string::npos) << error;
        }
    }

    ScreenImages::Camera camera{*canvas};
};

TEST_F(QuestionnaireLooks, TheInfoStepSaysWhatIsKeptAndWhy) {
    Open();
    loop.RunFor(1);
    EXPECT_TRUE(RenderTest::MatchesReference(camera.Draw(), "questionnaire_info_step"));
}

TEST_F(QuestionnaireLooks, TheTopicsStepWithTwoTopicsChosen) {
    remote->values["ageCheckPlacements"] = ParameterVariant(std::string("[]"));
    service->SetChildName("Mia");
    service->SetTopics({"Space", "Food"});
    Open();
    Tap(Step<UI::OnBoarding::InfoOnBoardingStepScreen>()->ContinueButton());
    Tap(Step<UI::OnBoarding::NameOnBoardingStepScreen>()->GetFieldParts().continueButton);
    Tap(Step<UI::OnBoarding::ChildAgeOnBoardingStepScreen>()->GetParts().skip);
    loop.RunFor(1);
    ASSERT_TRUE(Step<UI::OnBoarding::TopicsOnBoardingStepScreen>());
    EXPECT_TRUE(RenderTest::MatchesReference(camera.Draw(), "questionnaire_topics_step"));
}

}  // namespace
}  // namespace QuestionnaireTest
