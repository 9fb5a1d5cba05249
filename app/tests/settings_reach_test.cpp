// The composed app's settings page, opened on the root stack by its base type as the header's
// settings button does, then the age gate before a link opens or the sign-in screen shows; and the
// page as the header's button opens it over the pet, drawn.
#include <gmock/gmock.h>

#include <string>

#include "app_test_world.h"
#include "engine/rendering/graphics_device.h"
#include "engine/rendering/scene_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/screen.h"
#include "profile/screens/i_auth_screen.h"
#include "render_image_support.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/queue_navigator.h"
#include "ui/navigation/stack_navigator.h"
#include "ui/settings/settings_screen.h"
#include "ui/shell/age_check/age_check_alert.h"
#include "ui/shell/header/header.h"
#include "ui/testing/answer_age_gate.h"

namespace AppTest {
namespace {

using UI::Navigation::Scenes::Main::Screens::SettingsScreen::SettingsScreen;

class SettingsReach : public AppWorld {
  protected:
    Engine::Ref<SettingsScreen> OpenSettings() {
        StartWithThePet();
        auto page = Navigator<Zorbin::Navigation::StackNavigator>(UI::NavigatorsIds::RootScreens)
                        ->Push<UI::Navigation::Scenes::Main::Screens::SettingsScreen::SettingsScreenBase>();
        loop.RunFor(1);
        return page.As<SettingsScreen>();
    }
    template <class T>
    std::shared_ptr<T> Navigator(const char* id) {
        return app->Container().ResolveId<T>(id);
    }
    void PassGate() {
        auto gate = Navigator<Zorbin::Navigation::QueueNavigator>(UI::NavigatorsIds::AlertsNavigator)
                        ->Current()
                        .As<UI::Shell::AgeCheck::AgeCheckAlert>();
        ASSERT_TRUE(gate) << "the age gate shows";
        UI::Testing::TapTheAnswer(ui, *gate);
        loop.RunFor(1);
    }
};

TEST_F(SettingsReach, TermsOpenThroughThePlatformBehindTheGate) {
    auto settings = OpenSettings();
    ASSERT_TRUE(settings) << "the root stack's settings page is the drawn one";
    ui.Tap(settings->GetControls().termsButton);
    loop.RunFor(1);
    EXPECT_FALSE(log.Contains("[Links] Would open"));
    PassGate();
    EXPECT_TRUE(log.Contains("[Links] Would open https://mooble.invalid/legal/terms"));
}

TEST_F(SettingsReach, SignInShowsTheSignInScreenBehindTheGate) {
    auto settings = OpenSettings();
    ASSERT_TRUE(settings);
    ui.Tap(settings->GetControls().loginButton);
    loop.RunFor(1);
    PassGate();
    auto modals = Navigator<Zorbin::Navigation::StackNavigator>(UI::NavigatorsIds::RootStackModals);
    ASSERT_TRUE(modals->Current());
    EXPECT_TRUE(modals->Current().As<UI::Auth::IAuthScreen>());
}

// What a parent sees after the gear over the pet: the page's switches, buttons and links.
TEST_F(SettingsReach, TheFrameShowsTheSettingsPageOpenedOverThePet) {
    auto device = Engine::GraphicsDevice::Headless();
    Engine::SceneRenderer renderer(*device, Engine::SceneRenderer::DefaultShaderFolder());
    Engine::Screen::SetSize(360, 640);
    StartWithThePet();
    loop.RunFor(1);
    ui.Tap(app->Container().Resolve<UI::Shell::Header>()->SettingsButton()->ButtonComponent());
    loop.RunFor(1.5);
    ASSERT_TRUE(Navigator<Zorbin::Navigation::StackNavigator>(UI::NavigatorsIds::RootScreens)
                    ->Current()
                    .As<SettingsScreen>());
    Engine::UI::Canvas::ForceUpdateCanvases();
    renderer.RenderFrame();
    EXPECT_TRUE(RenderTest::MatchesReference(renderer.ReadDisplay(), "app_settings_over_the_pet"));
    app.reset();  // while its drawing context lives
}

}  // namespace
}  // namespace AppTest
