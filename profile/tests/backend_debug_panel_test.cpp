// The developer's backend panel, tapped as a tester would, against the stand-in backend on
// loopback: what each button logs (never the token), that a restored profile restarts the app,
// and how the panel sits over a frame.
#include <gmock/gmock.h>

#include <string>

#include "account_screens_world.h"
#include "engine/objects/destroy.h"
#include "engine/rendering/screen_overlay.h"
#include "profile/debug/backend_gui_test_view.h"
#include "screen_image_support.h"

namespace ProfileTest {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

// Adds the panel to the account screens' world and works it by taps alone. Press waits for the
// requests a button started, and the tests then judge by the log, the calls received and whether
// the services were composed anew.
class BackendDebugPanel : public AccountScreensTest {
  protected:
    BackendDebugPanel() {
        auto object = Engine::GameObject::Create("BackendGuiTestView");
        panel = object->AddComponent<Utils::Backend::BackendGuiTestView>();
        panel->SetBackendService(Store());
        loop.RunFrame();
    }
    // Runs before the base class is torn down, so the panel goes while the service it was given
    // still exists.
    ~BackendDebugPanel() override { Engine::Destroy(panel->GameObject()); }

    // Its buttons by their rectangles in GUI pixels from the top-left corner.
    void Press(float guiTop) {
        // Taps count from the bottom edge and GUI rectangles from the top, hence the subtraction;
        // the 25 moves the tap inside the button. On a screen 1000 pixels high, kRegister at 410
        // is tapped at 1000 - 435 = 565.
        ui.TapAt({85, static_cast<float>(Engine::Screen::Height()) - (guiTop + 25)});
        Settle([] { return Engine::Net::ActiveRequestCount() == 0; });
        // The last reply having arrived does not mean it has been handled; these frames let the
        // waiting code go on and write its log lines.
        loop.RunFor(0.5);
    }
    // These repeat the panel's layout, so moving a button there means changing its number here.
    static constexpr float kGetPlatformData = 170, kBindPlatform = 230, kRestoreProfile = 350,
                           kRegister = 410;

    std::vector<std::string> Logs() const { return log.Messages(Engine::LogType::Log); }

    Engine::Ref<Utils::Backend::BackendGuiTestView> panel;
};

TEST_F(BackendDebugPanel, RestoringAProfileRestartsTheAppSoNoServiceKeepsTheOldPackages) {
    backend.Route(Path("/google/get"),
                  HttpReply::Text(
                      200, Json::Dump({{"AppVersion", "1.4.0"}, {"UpdateTime", "2024-09-14T10:00:00+03:00"}}),
                      "application/json"));
    const auto before = kernel->Project();
    Press(kRestoreProfile);
    EXPECT_THAT(Logs(), Contains("True"));
    EXPECT_THAT(Logs(), Contains("[Auth] Restart"));
    // A restart replaces the project object, so comparing it with the earlier one tells a real
    // restart from a mere log line.
    EXPECT_NE(kernel->Project(), before) << "the services were composed anew";
}

TEST_F(BackendDebugPanel, NothingToRestoreLeavesTheAppRunning) {
    const auto before = kernel->Project();
    Press(kRestoreProfile);
    EXPECT_THAT(Logs(), Contains("False"));
    EXPECT_THAT(Logs(), Not(Contains("[Auth] Restart")));
    EXPECT_EQ(kernel->Project(), before);
}

TEST_F(BackendDebugPanel, RegisterSaysWhetherATokenCameButNeverTheToken) {
    Press(kRegister);
    EXPECT_THAT(Logs(), Contains("Register: a token came back: True"));
    // Goes through the entries of every type, not just the plain ones that Logs() returns.
    for (const auto& entry : log.Entries()) EXPECT_THAT(entry.message, Not(HasSubstr(kAccountToken)));
}

TEST_F(BackendDebugPanel, EachButtonLogsItsCallsAnswerAndEveryDrawAsksWhetherTheDeviceIsRegistered) {
    Press(kBindPlatform);
    EXPECT_THAT(Logs(), Contains("{\"userId\":\"17\"}"));
    EXPECT_THAT(Calls(), Contains("/google/bind"));
    Press(kGetPlatformData);
    EXPECT_THAT(Calls(), Contains("/google/get")) << "no document (204): nothing more logged";

    // Matches the message as the service spells it, so the odd spelling has to stay the same in
    // both places.
    const auto asked = [this] {
        return std::count_if(log.Entries().begin(), log.Entries().end(), [](const auto& entry) {
            return entry.message.find("[Auth] is authenicated") != std::string::npos;
        });
    };
    const auto atStart = asked();
    loop.RunFrames(3);
    // Compared as a difference, because earlier frames have already logged the same line: three
    // frames, three questions.
    EXPECT_EQ(asked() - atStart, 3);
}

TEST_F(BackendDebugPanel, AFailedCallIsLoggedAndThePanelGoesOn) {
    backend.Route(Path("/google/bind"), HttpReply::Text(500, "down"));
    Press(kBindPlatform);
    // Passes when either kind of entry is present; which of the two reports the failure is left
    // open.
    EXPECT_FALSE(log.Messages(Engine::LogType::Exception).empty() &&
                 log.Messages(Engine::LogType::Error).empty());
    Press(kRegister);
    EXPECT_THAT(Logs(), Contains("Register: a token came back: True"));
}

TEST_F(BackendDebugPanel, WithoutTheServiceItDrawsNothing) {
    panel->SetBackendService(nullptr);
    loop.RunFrame();
    EXPECT_TRUE(Engine::ScreenOverlay::Draws().empty());
}

class BackendDebugPanelLooks : public BackendDebugPanel {
  protected:
    // Initialised after the base constructor, which the canvas lookup through modalsInstaller
    // depends on.
    ScreenImages::Camera camera{
        *modalsInstaller->Transform().Parent()->GameObject().GetComponent<Engine::UI::Canvas>()};
};

TEST_F(BackendDebugPanelLooks, OverTheSignInScreen) {
    auto signIn = OpenSignIn();
    // Gives the newly opened screen and the panel a frame together before the picture is taken.
    loop.RunFrame();
    EXPECT_TRUE(RenderTest::MatchesReference(camera.Draw(), "backend_debug_panel"));
}

}  // namespace
}  // namespace ProfileTest
