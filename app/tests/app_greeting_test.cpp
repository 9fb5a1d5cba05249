// The greeting onboarding in the composed app against the stand-in relay on loopback, with a
// deployment that places the questionnaire in the greeting and switches the pet's first appearance
// on: a fresh install's first run stages the show (the pet jumps in, blows its gum, the child's
// taps burst it, the pet falls and stands up where it stood), asks who is there, leads a parent
// through the age gate into the questionnaire, and the chat's next turn tells the relay the
// child's name. The same install's second run goes straight to the chat.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app_relay_world.h"
#include "assistant_screen/chat/main_assistant_screen.h"
#include "assistant_screen/greeting/on_boarding_environment_controller.h"
#include "assistant_screen/onboarding/i_user_on_boarding_service.h"
#include "engine/animation/animator.h"
#include "engine/rendering/graphics_device.h"
#include "engine/rendering/scene_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/screen.h"
#include "json/value.h"
#include "main_scene_probes.h"
#include "questionnaire_driver.h"
#include "render_image_support.h"
#include "testing_peers/loopback_http_server.h"

namespace AppTest {
namespace {

using UI::Navigation::Scenes::Main::Screens::AssistantScreen::OnBoardingEnvironmentController;

class AppGreeting : public AppRelayWorld {
  protected:
    // A fresh install, or the same install again, of the deployment that greets with the show.
    // `voiceOnServer` false: the device speaks the lines on the loop's clock, so that the show's
    // timing does not wait on the relay's voice.
    void StartTheDeployment(bool voiceOnServer = true) {
        auto platform = TalkingPlatform(voiceOnServer);
        platform.configsFolder = PlacingTheQuestionnaireInTheGreeting(platform.configsFolder);
        StartTalking(std::move(platform));
    }
    std::filesystem::path PlacingTheQuestionnaireInTheGreeting(const std::filesystem::path& configs) {
        const auto file = configs / "remote_config_defaults.json";
        std::ifstream in(file);
        Json::Value defaults = Json::Parse(std::string(std::istreambuf_iterator<char>(in), {}));
        in.close();
        defaults["showOnBoarding"] = true;
        defaults["onBoardingPlacement"] = 1;
        defaults["isOnBoardingAppearanceEnabled"] = true;
        // The built-in instruction names the device only; this deployment's tells the pet whom
        // it talks to.
        defaults["assistantContext"] = "You are Mooble, a friendly pet. The child's name is {{userName}}.";
        std::ofstream(file, std::ios::trunc) << Json::Dump(defaults);
        return configs;
    }
    // The same install started again: the profile's device copy and the stores stay.
    void RestartTheApp() {
        app.reset();
        Engine::Application::Reset();
        loop.RunFrame();
        StartTheDeployment();
    }

    std::shared_ptr<OnBoardingEnvironmentController> Stage() const {
        return MainSceneContainer()->Resolve<OnBoardingEnvironmentController>();
    }
    Engine::Ref<Engine::GameObject> Pet() const { return MainSceneRoot("Pet"); }
    Engine::Ref<Engine::UI::Button> ChatButton(std::string_view name) const {
        auto chat = MainSceneChatScreen();
        if (!chat) return {};
        for (const auto& button : chat->GetComponentsInChildren<Engine::UI::Button>(true))
            if (button->GameObject().Name() == name) return button;
        return {};
    }
    bool Shows(const Engine::Ref<Engine::UI::Button>& button) const {
        return button && button->GameObject().ActiveInHierarchy();
    }
    Engine::Ref<Engine::GameObject> TapTarget() const { return MainSceneRoot("OnBoardingAppearanceCanvas"); }
    // A child's finger on the bubble, where the hand points.
    void TapTheBubble() {
        auto target = TapTarget()->Transform().Find("BubbleTapTarget");
        ui.Tap(target->GameObject());
        loop.RunFor(0.3);
    }
    std::string Said() const {
        return MainSceneChatScreen()->MoobleResponseComponent().ResponseText()->ShownText();
    }
    bool ShowsTheHand() const {
        auto pointer = TapTarget()->GetComponentInChildren<UI::Components::TutorialPointerWrapper>(true);
        return pointer && pointer->IsActive();
    }
    // Up to the bubble stuck on the pet, the hand pointing at it.
    void RunTheShowToTheTaps() {
        Settle([&] { return MainSceneChatScreen() && Stage()->IsPetHidden(); });
        EXPECT_GT(Pet()->Transform().Position().y, 5) << "the pet waits out of sight";
        Settle([&] { return Stage()->BubbleGum() && ShowsTheHand(); });
        loop.RunFor(0.5);
    }

    // A parent answers who is there, passes the gate and answers the questionnaire.
    void AParentAnswers(const std::string& childName) {
        ui.Tap(ChatButton("ParentButton"));
        loop.RunFor(1);
        parent.PassGate();
        Settle([&] { return parent.Step<UI::OnBoarding::InfoOnBoardingStepScreen>().IsAssigned(); });
        loop.RunFor(0.5);
        parent.Answer(childName, true);
        Settle([&] { return parent.Overlay()->StackSize() == 0; });
    }

    // The pet's and the gum's animators at the start of their trapped wobble, eyes open, not
    // talking: how far the wobble has gone depends on how long the lines took to say.
    void PinTheTrappedPose() {
        std::vector<Engine::Ref<Engine::Animator>> animators = Pet()->GetComponents<Engine::Animator>();
        animators.push_back(Stage()->BubbleGum()->animator);
        for (const auto& animator : animators) {
            animator->Play("Greet_Trapped", 0, 0);
            if (const int talking = animator->GetLayerIndex("Talking"); talking > 0)
                animator->SetLayerWeight(talking, 0);
            if (const int mouth = animator->GetLayerIndex("Mouth"); mouth > 0)
                animator->Play("MouthClosed", mouth, 0);
            if (const int blink = animator->GetLayerIndex("Blink"); blink > 0)
                animator->Play("EyesOpen", blink, 0);
            animator->Update(0);
        }
    }

    QuestionnaireDriver parent{app, ui, loop, *script};
};

TEST_F(AppGreeting, AFreshRunStagesTheShowGreetsAndLeadsAParentIntoTheQuestionnaire) {
    StartTheDeployment();
    auto onBoarding = app->Container().Resolve<Services::UserOnBoarding::IUserOnBoardingService>();
    ASSERT_TRUE(onBoarding->IsOnBoardingCanBeShowed());
    Settle([&] { return MainSceneChatScreen().IsAssigned(); });
    const Engine::Vector3 petPlace = MainSceneRoot("Pet")->Transform().Position();

    RunTheShowToTheTaps();
    auto stage = Stage();
    EXPECT_FLOAT_EQ(Pet()->Transform().Position().y, petPlace.y - 0.25f) << "landed, and sunk in the gum";
    EXPECT_EQ(Said(), "Tap the bubble to pop it!");
    auto gum = stage->BubbleGum();
    ASSERT_TRUE(gum);
    EXPECT_GT(gum->Transform().LocalScale().x, 1.5f) << "blown up";
    const int target = stage->TargetBubbleTapsCount();
    ASSERT_GT(target, 1);
    for (int tap = 1; tap < target; ++tap) TapTheBubble();
    EXPECT_EQ(stage->BubbleTapsCount(), target - 1) << "each tap on the gum counts";
    EXPECT_TRUE(stage->BubbleGum()) << "not yet";
    TapTheBubble();
    Settle([&] { return !stage->BubbleGum(); });
    EXPECT_TRUE(MainSceneRoot("BubbleGumOnFloor")->ActiveSelf()) << "the burst gum lies on the floor";
    EXPECT_FALSE(ShowsTheHand());

    // The fall, the stand-up and the thanks, then the question who is there.
    Settle([&] { return Shows(ChatButton("ParentButton")); });
    EXPECT_FALSE(stage->IsPetHidden());
    EXPECT_EQ(Pet()->Transform().Position(), petPlace) << "back in its place";
    EXPECT_TRUE(Shows(ChatButton("ChildButton")));

    AParentAnswers("Mirabel");
    EXPECT_EQ(onBoarding->ChildName(), "Mirabel");
    EXPECT_TRUE(onBoarding->IsWasGreetOnBoarding());

    // The next turn, said on the line that stands in for the microphone.
    Engine::Testing::LoopbackHttpServer relayWatch;
    AnswerEveryTurn(relayWatch);
    Settle([&] { return MainSceneChatScreen() && !MainSceneChatScreen()->IsRequestInFlight(); });
    loop.RunFor(2);
    ASSERT_TRUE(assistant->SetApiServerUrl(relayWatch.Url("/relay/")));
    auto line = OpenTypedLine();
    Type("What is my name?");
    Settle([&] { return !relayWatch.Requests().empty(); });
    EXPECT_NE(relayWatch.Requests().back().body.find("Mirabel"), std::string::npos)
        << "the pet knows the child's name";
    for (const auto& entry : log.Entries())
        EXPECT_EQ(entry.message.find("Mirabel"), std::string::npos) << "the name is not logged";
}

// The child's view of the show at its tap: the pet sunk in a big bubble of gum blown from its
// mouth, the hand pointing at the bubble, the pet's line above.
TEST_F(AppGreeting, TheFrameShowsThePetStuckInItsGumWithTheHandOnTheBubble) {
    auto device = Engine::GraphicsDevice::Headless();
    Engine::SceneRenderer renderer(*device, Engine::SceneRenderer::DefaultShaderFolder());
    Engine::Screen::SetSize(360, 640);
    StartTheDeployment(false);
    RunTheShowToTheTaps();
    loop.RunFor(1);
    PinTheTrappedPose();
    Engine::UI::Canvas::ForceUpdateCanvases();
    renderer.RenderFrame();
    EXPECT_TRUE(RenderTest::MatchesReference(renderer.ReadDisplay(), "app_first_appearance_stuck_in_gum"));
    app.reset();  // while its drawing context lives
}

TEST_F(AppGreeting, TheSameInstallsSecondRunGoesStraightToTheChat) {
    StartTheDeployment();
    auto onBoarding = app->Container().Resolve<Services::UserOnBoarding::IUserOnBoardingService>();
    RunTheShowToTheTaps();
    for (int tap = 0; tap < Stage()->TargetBubbleTapsCount(); ++tap) TapTheBubble();
    Settle([&] { return Shows(ChatButton("ParentButton")); });
    AParentAnswers("Mirabel");
    Settle([&] { return onBoarding->IsWasGreetOnBoarding(); });
    // Saved as a phone does when the app leaves the foreground.
    Engine::Application::SetFocus(false);
    loop.RunFrames(2);

    RestartTheApp();
    Settle([&] { return MainSceneChatScreen().IsAssigned(); });
    loop.RunFor(3);
    auto again = app->Container().Resolve<Services::UserOnBoarding::IUserOnBoardingService>();
    EXPECT_EQ(again->ChildName(), "Mirabel");
    EXPECT_FALSE(again->IsOnBoardingCanBeShowed());
    EXPECT_FALSE(Stage()->IsPetHidden()) << "no show";
    EXPECT_FALSE(Stage()->BubbleGum());
    EXPECT_FALSE(Shows(ChatButton("ParentButton"))) << "no greeting's question";
    EXPECT_EQ(parent.Overlay()->StackSize(), 0) << "no questionnaire";
    EXPECT_FALSE(MainSceneChatScreen()->ScreenStateData().IsOnBoardingGreet);
}

}  // namespace
}  // namespace AppTest
