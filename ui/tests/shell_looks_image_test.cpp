// The shell's screens as a child sees them, drawn headless on a small portrait screen through the
// root canvas's scaler and compared with the references under tests/references/ (look at them).
#include <gmock/gmock.h>

#include <memory>

#include "di/injection.h"
#include "engine/log.h"
#include "engine/ui/screen.h"
#include "foundation/services/network/i_network_service.h"
#include "foundation/testing/null_analytics_service.h"
#include "screen_image_support.h"
#include "shell_test_world.h"
#include "ui/modals/modal_templates.h"
#include "ui/modals/network_alert.h"
#include "ui/modals/start_up_failed_alert.h"
#include "ui/shell/header/header.h"
#include "ui/shell/header/header_installer.h"
#include "ui/shell/modals/discard_video_modal.h"
#include "ui/shell/modals/loader_alert.h"
#include "ui/shell/modals/skip_tutorial_modal.h"
#include "ui/shell/splash/bootstrap_ui_screen.h"

namespace ShellTest {
namespace {

using RenderTest::MatchesReference;

// Stays offline: a retry completes at once and changes nothing, so the network alert's picture
// does not depend on the machine's connection.
class OfflineNetwork final : public Services::Network::INetworkService {
  public:
    bool HasConnection() const override { return false; }
    void Bootstrap() override {}
    Async::Task<> RetryConnection() override { co_return; }
};

// Takes the pictures. A test composes the world, puts a screen, modal or alert on its navigator,
// runs the loop for a fixed time and compares Draw with a named reference. The times are part of
// the picture, since animations stand where the loop left them.
class ScreenLooks : public ShellWorld {
  protected:
    // A separate step and not part of the constructor, because the other tests compose without a
    // header, and some must set moreAlerts or add bindings first.
    void ComposeWithHeader() {
        Compose(
            [this](Di::Context& context) {
                auto object = Engine::Instantiate(UI::Shell::Templates::Header(), canvas->Transform());
                header = object->GetComponent<UI::Shell::Header>();
                context.AddInstaller(object->GetComponent<UI::Shell::HeaderInstaller>().Lock());
            },
            [this] {
                auto inject = Di::InjectFrom(app.ContainerPtr());
                for (auto& component : header->GameObject().GetComponentsInChildren<Engine::Component>(true))
                    inject(*component);
            });
    }

    Engine::PixelBuffer Draw() { return camera.Draw(); }

    // Every sprite the screens name is in the generated sheet, and the display face is installed.
    void TearDown() override {
        // Runs after each test, whether or not its picture matched. Errors that mention neither a
        // sprite nor a font are let through.
        for (const auto& error : log.Messages(Engine::LogType::Error))
            EXPECT_THAT(error, ::testing::Not(::testing::AnyOf(::testing::HasSubstr("sprite"),
                                                               ::testing::HasSubstr("font"))));
    }

    // Capturing begins when the fixture is built, before a test body composes, so errors logged
    // while the screens are created are seen too.
    Engine::LogCapture log;

    // Needs the canvas, which exists by now because the base class is constructed before the
    // members.
    ScreenImages::Camera camera{*canvas};
    Engine::Ref<UI::Shell::Header> header;
};

TEST_F(ScreenLooks, SplashHalfWay) {
    Compose();
    root->Push<UI::Shell::BootstrapUIScreen>();
    loop.RunFrame();
    ReportProgress(0.5f);
    loop.RunFor(0.5);
    EXPECT_TRUE(MatchesReference(Draw(), "splash_half_way"));
}

TEST_F(ScreenLooks, HeaderOverAScreen) {
    ComposeWithHeader();
    // Something warm behind the see-through screen.
    auto behindObject = Engine::GameObject::CreateRect("Behind", canvas->Transform());
    // Siblings are drawn in order, so the first one lies behind the header and the pushed screen.
    behindObject->Transform().SetAsFirstSibling();
    auto behind = behindObject->AddComponent<Engine::UI::Image>();
    auto& rect = *behind->GetComponent<Engine::RectTransform>();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    behind->SetColor(Engine::Color(0.78f, 0.91f, 0.98f, 1));
    root->Push<CoverScreen>();
    // No close handler and settings enabled, so the picture has the settings button. The half
    // second that follows is longer than the 0.2 s fades.
    header->AddVisualSetup(
        std::make_shared<UI::Shell::HeaderSetup>(true, true, nullptr, 0.2f, nullptr, nullptr));
    loop.RunFor(0.5);
    EXPECT_TRUE(MatchesReference(Draw(), "header"));
}

TEST_F(ScreenLooks, DiscardVideoConfirmation) {
    Compose();
    modals->Enqueue<UI::Shell::DiscardVideoModal>();
    loop.RunFor(0.6);
    EXPECT_TRUE(MatchesReference(Draw(), "discard_video_modal"));
}

TEST_F(ScreenLooks, SkipTutorialQuestion) {
    Compose();
    modals->Enqueue<UI::Shell::SkipTutorialModal>();
    loop.RunFor(0.6);
    EXPECT_TRUE(MatchesReference(Draw(), "skip_tutorial_modal"));
}

TEST_F(ScreenLooks, LoaderSpinnerTurns) {
    Compose();
    auto loader = alerts->Enqueue<UI::Shell::LoaderAlert>();
    loop.RunFor(0.5);
    // The spinner is part of the picture, so its angle after exactly 0.5 s has to match the
    // reference.
    const float angle = loader->spinner->Transform().EulerAngles().z;
    EXPECT_TRUE(MatchesReference(Draw(), "loader"));
    loop.RunFor(0.25);
    // Holds as long as a quarter of a second is not a whole number of turns; a change of the
    // spinner's speed has to keep that in mind.
    EXPECT_NE(loader->spinner->Transform().EulerAngles().z, angle) << "it turns";
}

TEST_F(ScreenLooks, NoInternetAlert) {
    // Set before Compose, like the bindings below it, so that the template is known when the world
    // is built.
    moreAlerts = {UI::Root::Templates::NetworkAlert()};
    Compose([](Di::Context& context) {
        context.AddBindings([](Di::Container& c) {
            c.BindInstance<Services::Analytics::IAnalyticsService>(
                std::make_shared<Services::Analytics::Testing::NullAnalyticsService>());
            c.BindInstance<Services::Network::INetworkService>(std::make_shared<OfflineNetwork>());
        });
    });
    alerts->Enqueue<UI::Root::AlertsNavigator::NetworkAlert>();
    loop.RunFor(0.6);
    EXPECT_TRUE(MatchesReference(Draw(), "network_alert"));
}

TEST_F(ScreenLooks, StartUpFailedAlert) {
    moreAlerts = {UI::Root::Templates::StartUpFailedAlert()};
    Compose();
    alerts->Enqueue<UI::Root::AlertsNavigator::StartUpFailedAlert>();
    loop.RunFor(0.6);
    EXPECT_TRUE(MatchesReference(Draw(), "start_up_failed_alert"));
}

// The same layout on the window, the headless frame and any other portrait phone: the canvas is
// the reference resolution scaled to the screen's width.
TEST_F(ScreenLooks, TheRootCanvasKeepsItsLayoutOnAnyPortraitScreen) {
    struct Size {
        int width, height;
    };
    // All three sizes are 9:16, which is why one height fits them: 540 / 1080 gives a scale of
    // 0.5, and 960 / 0.5 gives 1920. A screen of another shape would keep the width of 1080 but
    // not this height.
    for (const Size size : {Size{540, 960}, Size{1080, 1920}, Size{360, 640}}) {
        SCOPED_TRACE(size.width);
        Engine::Screen::SetSize(size.width, size.height);
        loop.RunFrame();
        // Brings the layout up to date with the new size before the scale and the rectangle are
        // read.
        Engine::UI::Canvas::ForceUpdateCanvases();
        EXPECT_FLOAT_EQ(canvas->ScaleFactor(), static_cast<float>(size.width) / 1080);
        const auto& rect = canvas->GetComponent<Engine::RectTransform>()->Rect();
        // A tolerance is needed because a scale such as 360 / 1080 has no exact float value.
        EXPECT_NEAR(rect.width, 1080, 0.01f);
        EXPECT_NEAR(rect.height, 1920, 0.01f);
    }
}

}  // namespace
}  // namespace ShellTest
