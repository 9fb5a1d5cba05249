// The parents' questionnaire in the composed app against the stand-in backend, with a deployment
// that asks for it at session start: a fresh run reaches it over the pet's main state, a parent
// answers it behind the age gate, and deleting the answers reaches the backend's copy.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app_test_world.h"
#include "assistant_screen/onboarding/i_user_on_boarding_service.h"
#include "assistant_screen/questionnaire/on_boarding_screen.h"
#include "assistant_screen/questionnaire/step_screens.h"
#include "engine/net/web_request.h"
#include "foundation/services/bootstrap/i_game_bootstrap_service.h"
#include "json/value.h"
#include "stand_ins/user_backend_store.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/queue_navigator.h"
#include "ui/navigation/stack_navigator.h"
#include "ui/shell/age_check/age_check_alert.h"
#include "ui/shell/mooble_screen.h"

namespace AppTest {
namespace {

using namespace UI::OnBoarding;
using Zorbin::Navigation::StackNavigator;

class AppOnBoarding : public AppWorld {
  protected:
    // The app's configuration documents with the deployment's defaults asking for the questionnaire.
    std::filesystem::path ConfigsAskingForTheQuestionnaire(const std::filesystem::path& configs) {
        const auto copy = folder.Path() / "configs";
        std::filesystem::copy(configs, copy, std::filesystem::copy_options::recursive);
        std::ifstream in(copy / "remote_config_defaults.json");
        Json::Value defaults = Json::Parse(std::string(std::istreambuf_iterator<char>(in), {}));
        defaults["showOnBoarding"] = true;
        std::ofstream(copy / "remote_config_defaults.json", std::ios::trunc) << Json::Dump(defaults);
        return copy;
    }
    void StartFresh() {
        auto platform = Platform();
        platform.petCatalog = App::DefaultPetCatalog();
        platform.configsFolder = ConfigsAskingForTheQuestionnaire(platform.configsFolder);
        Start(std::move(platform));
        Settle([&] { return app->IsMainStateApplied(); });
        Settle([&] { return Step<InfoOnBoardingStepScreen>() != nullptr; });
        loop.RunFor(0.5);
    }

    std::shared_ptr<StackNavigator> Overlay() {
        return app->Container().ResolveId<StackNavigator>(UI::NavigatorsIds::OverlayScreens);
    }
    template <class T>
    Engine::Ref<T> Step() {
        auto questionnaire = Overlay()->Current().As<OnBoardingScreen>();
        return questionnaire ? questionnaire->StepsNavigator()->Current().As<T>() : Engine::Ref<T>();
    }
    Engine::Ref<UI::Shell::AgeCheck::AgeCheckAlert> Gate() {
        return app->Container()
            .ResolveId<Zorbin::Navigation::QueueNavigator>(UI::NavigatorsIds::AlertsNavigator)
            ->Current()
            .As<UI::Shell::AgeCheck::AgeCheckAlert>();
    }
    template <class T>
    void Tap(const Engine::Ref<T>& widget) {
        ui.Tap(widget->GameObject());
        loop.RunFor(0.5);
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

    // A parent goes through the steps: the gate, a name, an age, no topics or wishes, no microphone.
    void AnswerTheQuestionnaire() {
        Tap(Step<InfoOnBoardingStepScreen>()->ContinueButton());
        ASSERT_TRUE(Gate()) << "the questionnaire is behind the age gate";
        for (char digit : std::to_string(Gate()->Challenge().Answer()))
            ui.Tap(Gate()->GetParts().digits[static_cast<std::size_t>(digit - '0')]);
        loop.RunFor(1);
        auto name = Step<NameOnBoardingStepScreen>();
        ASSERT_TRUE(name);
        ui.Tap(name->GetFieldParts().inputField->GameObject());
        script->Type("Mirabel");
        ui.Flush();
        loop.RunFrames(2);
        Tap(name->GetFieldParts().continueButton);
        Tap(Step<ChildAgeOnBoardingStepScreen>()->Pad()->Buttons()[6]);
        Tap(Step<TopicsOnBoardingStepScreen>()->GetParts().skip);
        Tap(Step<ParentsWishesOnBoardingScreen>()->GetParts().skip);
        Tap(Step<MicrophoneAccessOnBoardingStepScreen>()->DontAllowButton());
    }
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
