// The parents' questionnaire in the composed app against the stand-in backend, as the built-in
// defaults give it: a fresh install's run reaches it over the pet's main state, a parent answers it
// behind the age gate or puts it off, and deleting the answers reaches the backend's copy.
#include <gmock/gmock.h>

#include <string>

#include "app_test_world.h"
#include "assistant_screen/onboarding/i_user_on_boarding_service.h"
#include "assistant_screen/questionnaire/on_boarding_screen.h"
#include "assistant_screen/questionnaire/step_screens.h"
#include "engine/net/web_request.h"
#include "foundation/services/bootstrap/i_game_bootstrap_service.h"
#include "main_scene_probes.h"
#include "questionnaire_driver.h"
#include "stand_ins/user_backend_store.h"
#include "ui/main_scene/tab_screens/part_buttons_tab.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/queue_navigator.h"
#include "ui/navigation/stack_navigator.h"
#include "ui/shell/age_check/age_check_alert.h"
#include "ui/shell/header/header.h"
#include "ui/shell/mooble_screen.h"

namespace AppTest {
namespace {

using namespace UI::OnBoarding;
using Zorbin::Navigation::StackNavigator;

class AppOnBoarding : public AppWorld {
  protected:
    // A fresh install: nothing in the profile, the app's own configuration documents.
    void StartFresh() {
        auto platform = Platform();
        platform.petCatalog = App::DefaultPetCatalog();
        Start(std::move(platform));
        Settle([&] { return app->IsMainStateApplied(); });
        Settle([&] { return Step<InfoOnBoardingStepScreen>() != nullptr; });
        loop.RunFor(0.5);
    }

    std::shared_ptr<StackNavigator> Overlay() { return parent.Overlay(); }
    template <class T>
    Engine::Ref<T> Step() {
        return parent.template Step<T>();
    }
    Engine::Ref<UI::Shell::AgeCheck::AgeCheckAlert> Gate() { return parent.Gate(); }
    template <class T>
    void Tap(const Engine::Ref<T>& widget) {
        parent.Tap(widget);
    }
    std::shared_ptr<Services::UserOnBoarding::IUserOnBoardingService> OnBoardingService() {
        return app->Container().Resolve<Services::UserOnBoarding::IUserOnBoardingService>();
    }
    // The profile the stand-in keeps for this device's account.
    std::string BackendCopy() {
        Settle([] { return Engine::Net::ActiveRequestCount() == 0; });
        StandIns::UserBackendStore store(folder.Path() / "stand-ins" / "users.sqlite");
        auto account = store.FindAccount(credentials->Get("BackendAuthToken").value_or(""));
        return account ? store.Profile(*account).value_or("") : "";
    }

    void AnswerTheQuestionnaire() { parent.Answer("Mirabel"); }

    QuestionnaireDriver parent{app, ui, loop, *script};
};

TEST_F(AppOnBoarding, AFreshRunMeetsTheQuestionnaireAndThePetsMainStateStaysBehindIt) {
    StartFresh();
    AnswerTheQuestionnaire();
    auto bootstrap = app->Container().Resolve<Game::Services::Bootstrap::IBootstrapService>();
    Settle([&] { return bootstrap->BootstrapTask().IsCompleted(); });
    EXPECT_EQ(Overlay()->StackSize(), 0);
    auto root = app->Container().ResolveId<StackNavigator>(UI::NavigatorsIds::RootScreens);
    EXPECT_TRUE(root->Current().As<UI::Shell::MoobleScreen>());
    auto service = OnBoardingService();
    EXPECT_TRUE(service->IsOnBoardingPassed());
    EXPECT_FALSE(service->IsOnBoardingSkipped());
    EXPECT_EQ(service->ChildName(), "Mirabel");
    EXPECT_EQ(service->ChildAge(), 7);
    for (const auto& entry : log.Entries()) EXPECT_EQ(entry.message.find("Mirabel"), std::string::npos);
}

// The questionnaire covers the header bar: its settings button takes no tap behind the card.
TEST_F(AppOnBoarding, TheHeadersButtonsTakeNoTapBehindTheQuestionnaire) {
    StartFresh();
    auto root = app->Container().ResolveId<StackNavigator>(UI::NavigatorsIds::RootScreens);
    ui.Tap(app->Container().Resolve<UI::Shell::Header>()->SettingsButton()->ButtonComponent());
    loop.RunFor(1);
    EXPECT_TRUE(root->Current().As<UI::Shell::MoobleScreen>());
    EXPECT_TRUE(Step<InfoOnBoardingStepScreen>());
}

// Put off with "Not now", no gate asked: the pet is in front and takes a child's taps.
TEST_F(AppOnBoarding, AFreshRunThatPutsTheQuestionnaireOffReachesThePet) {
    StartFresh();
    Tap(Step<InfoOnBoardingStepScreen>()->GetParts().skip);
    loop.RunFor(1);
    EXPECT_FALSE(Gate());
    EXPECT_EQ(Overlay()->StackSize(), 0);
    EXPECT_TRUE(OnBoardingService()->IsOnBoardingSkipped());
    ASSERT_TRUE(MainSceneChatScreen()) << "the pet's chat";
    Tap(ChatWardrobeButton());
    auto main = MainSceneMainScreen();
    ASSERT_TRUE(main);
    Tap(main->MakeupButton());
    EXPECT_TRUE(MainSceneTabIs<UI::Navigation::Scenes::Main::Screens::Main::TabScreens::MakeUpScreen>());
}

TEST_F(AppOnBoarding, DeletingTheChildsDataReachesTheBackendsCopy) {
    StartFresh();
    AnswerTheQuestionnaire();
    Engine::Application::SetFocus(false);
    loop.RunFrames(2);
    Engine::Application::SetFocus(true);
    ASSERT_NE(BackendCopy().find("Mirabel"), std::string::npos) << "the upload carries the name";

    OnBoardingService()->DeletePersonalizationData();
    const std::string copy = BackendCopy();
    EXPECT_FALSE(copy.empty());
    EXPECT_EQ(copy.find("Mirabel"), std::string::npos) << "without waiting for the next loss of focus";
    EXPECT_EQ(OnBoardingService()->ChildName(), "");
}

}  // namespace
}  // namespace AppTest
