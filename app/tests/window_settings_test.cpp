// The settings page in the app's desktop window on a virtual X display: the mouse on the header's
// settings button over the pet's chat opens it, and on the page's close button closes it again.
#include <gtest/gtest.h>

#include "app_test_world.h"
#include "engine/testing/window_events.h"
#include "engine/testing/xvfb_display.h"
#include "main_scene_probes.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/stack_navigator.h"
#include "ui/settings/settings_screen.h"
#include "ui/shell/header/header.h"

namespace AppTest {
namespace {

namespace Push = Engine::Testing::WindowEvents;
using UI::Navigation::Scenes::Main::Screens::SettingsScreen::SettingsScreen;

class WindowSettings : public AppWorld {
  protected:
    Engine::Ref<SettingsScreen> Settings() {
        auto current = app->Container()
                           .ResolveId<Zorbin::Navigation::StackNavigator>(UI::NavigatorsIds::RootScreens)
                           ->Current();
        return current ? current.As<SettingsScreen>() : Engine::Ref<SettingsScreen>();
    }
    // A click with the mouse: pressed on the button's centre, released a frame later.
    void Click(const Engine::Ref<Engine::UI::Button>& button) {
        ASSERT_TRUE(button);
        const auto centre = Engine::Testing::UiDriver::ScreenCenter(button);
        Push::PushMouseButton(true, centre);
        loop.RunFrame();
        Push::PushMouseButton(false, centre);
        loop.RunFor(1);
    }
};

TEST_F(WindowSettings, TheMouseOpensTheSettingsPageOverThePetsChatAndClosesIt) {
    auto display = Engine::Testing::XvfbDisplay::Start();
    if (!display) GTEST_SKIP() << Engine::Testing::XvfbDisplay::kMissing;
    App::FrameOutput output(App::Options{});
    ASSERT_TRUE(output.HasWindow());
    StartWithThePetInTheWindow(output);
    loop.RunFor(1);
    ASSERT_TRUE(MainSceneChatScreen());

    Click(app->Container().Resolve<UI::Shell::Header>()->SettingsButton()->ButtonComponent());
    auto settings = Settings();
    ASSERT_TRUE(settings) << "the header's settings button opened the page";
    EXPECT_TRUE(settings->GameObject().ActiveInHierarchy());

    Click(settings->CloseButton());
    EXPECT_FALSE(Settings());
    EXPECT_TRUE(MainSceneChatScreen()->GameObject().ActiveInHierarchy()) << "back on the pet's chat";
    app.reset();
}

}  // namespace
}  // namespace AppTest
