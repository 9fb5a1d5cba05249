// A parent's walk through the composed app's shell by taps on the drawn buttons, against the stand-in
// backend on loopback: the pet's chat, its wardrobe button to the main screen and its tabs, back to
// the chat, the header's settings button, the settings page and its music switch, the sign-in
// behind the age gate with the desktop account, the save selection, and back on the pet; the
// delete flow with the gate and its confirmation.
#include <gmock/gmock.h>

#include <string>

#include "app_test_world.h"
#include "assistant_screen/onboarding/i_user_on_boarding_service.h"
#include "foundation/services/settings/i_settings_service.h"
#include "main_scene_probes.h"
#include "profile/screens/auth_screen.h"
#include "profile/screens/save_selection_screen.h"
#include "sdk/play_games/desktop_play_games_platform.h"
#include "stand_ins/user_backend_store.h"
#include "ui/main_scene/tab_screens/home_screen.h"
#include "ui/main_scene/tab_screens/part_buttons_tab.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/queue_navigator.h"
#include "ui/navigation/stack_navigator.h"
#include "ui/settings/delete_personalization_modal_check.h"
#include "ui/settings/settings_screen.h"
#include "ui/shell/age_check/age_check_alert.h"
#include "ui/shell/header/header.h"
#include "ui/testing/answer_age_gate.h"

namespace AppTest {
namespace {

using UI::Navigation::Scenes::Main::Screens::Main::TabScreens::ClothesScreen;
using UI::Navigation::Scenes::Main::Screens::Main::TabScreens::MakeUpScreen;
using UI::Navigation::Scenes::Main::Screens::Main::TabScreens::HomeScreen::HomeScreen;
using UI::Navigation::Scenes::Main::Screens::SettingsScreen::DeletePersonalizationModalCheck;
using UI::Navigation::Scenes::Main::Screens::SettingsScreen::SettingsScreen;
using Zorbin::Navigation::QueueNavigator;
using Zorbin::Navigation::StackNavigator;

// The desktop platform's account, as the default "signInAccount" names it.
constexpr const char* kDesktopAccount = "local-player";

class AppWalk : public AppWorld {
  protected:
    // The family's profile, and the desktop account's copy from another device.
    void StartTheFamilysDevice(const std::string& childName) {
        SeedReturningFamily(*preferences, childName);
        auto platform = Platform();
        platform.petCatalog = App::DefaultPetCatalog();
        const std::string origin = "http://127.0.0.1:" + std::to_string(backend.Port());
        platform.playGames = std::make_shared<Sdk::PlayGames::DesktopPlayGamesPlatform>(
            kDesktopAccount, credentials, [origin] { return origin; });
        Start(std::move(platform));
        Settle([&] { return app->IsMainStateApplied(); });
        loop.RunFor(1);
    }
    // What another device of the family left in the account: an earlier save with another name.
    void TheAccountHoldsASaveFromAnotherDevice(const std::string& childName) {
        StandIns::UserBackendStore store(folder.Path() / "stand-ins" / "users.sqlite");
        const auto account = store.FindAccount(store.Register());
        ASSERT_TRUE(account);
        Json::Value profile = ReturningFamilyProfile(childName);
        profile["UpdateTime"] = "2026-01-02T08:00:00.0000000Z";
        store.SaveProfile(*account, Json::Dump(profile));
        store.Bind(kDesktopAccount, *account);
    }

    template <class T>
    std::shared_ptr<T> Navigator(const char* id) {
        return app->Container().ResolveId<T>(id);
    }
    template <class T>
    Engine::Ref<T> TopModal() {
        auto current = Navigator<StackNavigator>(UI::NavigatorsIds::RootStackModals)->Current();
        return current ? current.As<T>() : Engine::Ref<T>();
    }
    Engine::Ref<SettingsScreen> Settings() {
        auto current = Navigator<StackNavigator>(UI::NavigatorsIds::RootScreens)->Current();
        return current ? current.As<SettingsScreen>() : Engine::Ref<SettingsScreen>();
    }
    Engine::Ref<UI::Shell::AgeCheck::AgeCheckAlert> Gate() {
        auto current = Navigator<QueueNavigator>(UI::NavigatorsIds::AlertsNavigator)->Current();
        return current ? current.As<UI::Shell::AgeCheck::AgeCheckAlert>()
                       : Engine::Ref<UI::Shell::AgeCheck::AgeCheckAlert>();
    }

    void Tap(const Engine::Ref<Engine::UI::Button>& button) {
        ASSERT_TRUE(button);
        ui.Tap(button);
        loop.RunFor(1);
    }
    void OpenSettingsFromTheHeader() {
        Tap(app->Container().Resolve<UI::Shell::Header>()->SettingsButton()->ButtonComponent());
        ASSERT_TRUE(Settings()) << "the header's settings button opens the settings page";
    }
    // A grown-up works out the sum and taps its digits on the drawn keypad.
    void AnswerTheGate() {
        ASSERT_TRUE(Gate()) << "the age gate shows";
        UI::Testing::TapTheAnswer(ui, *Gate());
        loop.RunFor(1);
        EXPECT_FALSE(Gate());
    }
    std::shared_ptr<Services::UserOnBoarding::IUserOnBoardingService> OnBoarding() {
        return app->Container().Resolve<Services::UserOnBoarding::IUserOnBoardingService>();
    }
};

TEST_F(AppWalk, TheMainScreenItsTabsTheSettingsAndTheSignInToAnotherDevicesSaveAndBackOnThePet) {
    TheAccountHoldsASaveFromAnotherDevice("Oskar");
    StartTheFamilysDevice("Mirabel");

    ASSERT_TRUE(MainSceneChatScreen()) << "the pet's chat first";
    Tap(ChatWardrobeButton());
    auto main = MainSceneMainScreen();
    ASSERT_TRUE(main) << "the wardrobe brings the main screen over the pet";
    Tap(main->MakeupButton());
    EXPECT_TRUE(MainSceneTabIs<MakeUpScreen>());
    Tap(main->ClothButton());
    EXPECT_TRUE(MainSceneTabIs<ClothesScreen>());
    Tap(main->HomeButton());
    EXPECT_TRUE(MainSceneTabIs<HomeScreen>());
    // The main screen's header offers the way back; the settings live on the chat's header.
    Tap(app->Container().Resolve<UI::Shell::Header>()->BackButton()->ButtonComponent());
    ASSERT_TRUE(MainSceneChatScreen()) << "the header's back button returns to the chat";

    OpenSettingsFromTheHeader();
    auto settings = Settings();
    auto music = app->Container().Resolve<Services::Settings::ISettingsService>();
    const bool musicBefore = music->GetMusicStatus();
    Tap(settings->GetControls().sound->button);
    EXPECT_NE(music->GetMusicStatus(), musicBefore) << "the music switch";
    Tap(settings->GetControls().sound->button);
    EXPECT_EQ(music->GetMusicStatus(), musicBefore);

    Tap(settings->GetControls().loginButton);
    EXPECT_FALSE(TopModal<UI::Auth::AuthScreen>()) << "not before the gate";
    AnswerTheGate();
    auto signIn = TopModal<UI::Auth::AuthScreen>();
    ASSERT_TRUE(signIn) << "the sign-in screen";
    ui.Tap(signIn->GetParts().authButton);
    Settle([&] { return TopModal<UI::Auth::SaveSelectionScreen>().IsAssigned(); });
    loop.RunFor(1);

    auto selection = TopModal<UI::Auth::SaveSelectionScreen>();
    Tap(selection->remoteProfile->Button());
    Tap(selection->selectButton);
    // The other device's save is taken and the app starts again on it.
    Settle([&] { return app->IsMainStateApplied() && OnBoarding()->ChildName() == "Oskar"; });
    loop.RunFor(1);
    EXPECT_TRUE(log.Contains("[Auth] restore remote data"));
    EXPECT_TRUE(MainSceneChatScreen()) << "back on the pet's chat";
    EXPECT_FALSE(TopModal<Zorbin::Navigation::StackScreen>());
    EXPECT_FALSE(Settings());
    Tap(ChatWardrobeButton());
    ASSERT_TRUE(MainSceneMainScreen());
    Tap(MainSceneMainScreen()->MakeupButton());
    EXPECT_TRUE(MainSceneTabIs<MakeUpScreen>()) << "and the pet's screen takes taps again";
}

// The delete button asks the gate, then the confirmation: a "No" keeps the child's data, a "Yes"
// removes it.
TEST_F(AppWalk, TheDeleteFlowAsksTheGateThenTheConfirmation) {
    StartTheFamilysDevice("Mirabel");
    OpenSettingsFromTheHeader();
    auto settings = Settings();
    auto modals = Navigator<QueueNavigator>(UI::NavigatorsIds::RootModals);
    auto confirmation = [&] { return modals->Current().As<DeletePersonalizationModalCheck>(); };

    Tap(settings->GetControls().deletePersonalizationButton);
    EXPECT_FALSE(confirmation()) << "not before the gate";
    AnswerTheGate();
    ASSERT_TRUE(confirmation());
    Tap(confirmation()->noButton);
    EXPECT_FALSE(confirmation());
    EXPECT_EQ(OnBoarding()->ChildName(), "Mirabel");

    Tap(settings->GetControls().deletePersonalizationButton);
    AnswerTheGate();
    ASSERT_TRUE(confirmation());
    Tap(confirmation()->yesButton);
    EXPECT_FALSE(confirmation());
    EXPECT_EQ(OnBoarding()->ChildName(), "");
    EXPECT_FALSE(settings->GetControls().deletePersonalizationButton->GameObject().ActiveInHierarchy());

    Tap(settings->CloseButton());
    EXPECT_FALSE(Settings());
    ASSERT_TRUE(MainSceneChatScreen());
    EXPECT_TRUE(MainSceneChatScreen()->GameObject().ActiveInHierarchy()) << "back on the pet's chat";
}

}  // namespace
}  // namespace AppTest
