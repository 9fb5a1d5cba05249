// The app in its desktop window on a virtual X display: the window opens at the phone-like size,
// the app starts to its main state drawing into it, a mouse click on the window reaches a button of
// the root canvas through the app's input and event systems, and closing the window is seen; run
// as the program runs, an offline start shows the no-internet alert, a click on its retry lets the
// start-up go on, and closing the window ends the run with exit code 0. Where no display is named
// the output stays headless; --no-render draws nothing.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/frame_output.h"
#include "app/headless_runner.h"
#include "app_test_world.h"
#include "engine/application.h"
#include "engine/input/input_system.h"
#include "engine/testing/ui_world.h"
#include "engine/testing/window_events.h"
#include "engine/testing/xvfb_display.h"
#include "engine/ui/button.h"
#include "ui/modals/network_alert.h"
#include "ui/navigation/navigator_ids.h"
#include "ui/navigation/queue_navigator.h"

namespace AppTest {
namespace {

namespace Push = Engine::Testing::WindowEvents;

class WindowRun : public AppWorld {};

TEST_F(WindowRun, OpensTheWindowStartsTakesAClickAndSeesTheWindowClosed) {
    auto display = Engine::Testing::XvfbDisplay::Start();
    if (!display) GTEST_SKIP() << Engine::Testing::XvfbDisplay::kMissing;
    App::FrameOutput output(App::Options{});
    ASSERT_TRUE(output.HasWindow());
    ASSERT_TRUE(output.Draws());
    EXPECT_EQ(Engine::Screen::Width(), 540);
    EXPECT_EQ(Engine::Screen::Height(), 960);
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "[App] Drawing in a window with "));

    app = std::make_unique<App::AppHost>(loop.Loop(), Platform(), output.Input());
    output.Attach(loop.Loop());
    app->Start();
    Settle([&] { return app->IsMainStateApplied(); });
    ASSERT_TRUE(app->IsMainStateApplied());

    // Last under the root canvas, so above everything else on it.
    auto probe = UiTest::UiWorld::MakeButton("Probe", app->Ui().Canvas(), {100, 100, 300, 200});
    int clicks = 0;
    probe->OnClick().AddListener([&] { ++clicks; });
    loop.RunFrame();
    const auto centre = Engine::Testing::UiDriver::ScreenCenter(probe);
    Push::PushMouseButton(true, centre);
    loop.RunFrame();
    Push::PushMouseButton(false, centre);
    loop.RunFrame();
    EXPECT_EQ(clicks, 1);

    EXPECT_FALSE(output.CloseRequested());
    Push::PushClose();
    loop.RunFrame();
    EXPECT_TRUE(output.CloseRequested());
    app.reset();
}

// Acts as the user from inside the program's own loop, one step a frame, through the window's
// event queue; it also moves the virtual clock on, as the real one would between frames.
class WindowUser {
  public:
    enum class Step { WaitForAlert, Press, Release, WaitForStart, LoseFocus, RegainFocus, Close, Done };

    WindowUser(Engine::Testing::VirtualLoop& loop, App::AppHost& app) : _loop(loop), _app(app) {
        _system = loop.Loop().AddSystem(Engine::LoopPhase::Input, Engine::Input::kInputUpdateOrder - 200,
                                        [this] { Frame(); });
    }
    ~WindowUser() { _loop.Loop().RemoveSystem(_system); }

    Step Reached() const { return _step; }
    // The step that was still waiting when the time ran out, if it did.
    std::optional<Step> TimedOut() const { return _timedOut; }
    bool SawAlertClose() const { return _sawAlertClose; }

  private:
    Engine::Ref<UI::Root::AlertsNavigator::NetworkAlert> Alert() const {
        auto alerts = _app.Container().ResolveId<Zorbin::Navigation::QueueNavigator>(
            UI::NavigatorsIds::AlertsNavigator);
        return alerts->Current().As<UI::Root::AlertsNavigator::NetworkAlert>();
    }

    void Frame() {
        _loop.Clock().Advance(Engine::Testing::VirtualLoop::kFrame);
        // Loopback answers in real time, however fast the frames go.
        if (_step < Step::Close && std::chrono::steady_clock::now() > _deadline) {
            _timedOut = _step;
            _step = Step::Close;
        }
        switch (_step) {
            case Step::WaitForAlert:
                if (auto alert = Alert()) {
                    // The alert has settled on the screen after its first second.
                    if (_alertShownAt < 0) _alertShownAt = _loop.Clock().Now();
                    if (_loop.Clock().Now() - _alertShownAt < 1) break;
                    _retry = alert->GetComponentInChildren<Engine::UI::Button>();
                    Engine::Net::Reachability::SetForTests(
                        Engine::Net::NetworkReachability::ReachableViaLocalAreaNetwork);
                    // Where the button is on the screen, through the root canvas and its scaling.
                    _at = Engine::Testing::UiDriver::ScreenCenter(_retry);
                    Push::PushMouseButton(true, _at);
                    _step = Step::Press;
                }
                break;
            case Step::Press:
                Push::PushMouseButton(false, _at);
                _step = Step::Release;
                break;
            case Step::Release:
                if (!Alert()) {
                    _sawAlertClose = true;
                    _step = Step::WaitForStart;
                }
                break;
            case Step::WaitForStart:
                if (_app.IsMainStateApplied()) {
                    Push::PushFocus(false);
                    _step = Step::LoseFocus;
                }
                break;
            case Step::LoseFocus:
                if (!Engine::Application::IsFocused()) {
                    Push::PushFocus(true);
                    _step = Step::RegainFocus;
                }
                break;
            case Step::RegainFocus:
                if (Engine::Application::IsFocused()) _step = Step::Close;
                break;
            case Step::Close:
                Push::PushClose();
                _step = Step::Done;
                break;
            case Step::Done:
                break;
        }
    }

    Engine::Testing::VirtualLoop& _loop;
    App::AppHost& _app;
    Engine::PlayerLoop::SystemId _system = 0;
    Step _step = Step::WaitForAlert;
    double _alertShownAt = -1;
    Engine::Ref<Engine::UI::Button> _retry;
    Engine::Vector2 _at;
    bool _sawAlertClose = false;
    std::optional<Step> _timedOut;
    std::chrono::steady_clock::time_point _deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(30);
};

TEST_F(WindowRun, AnOfflineStartIsRetriedByAClickInTheWindowAndClosingItEndsTheRun) {
    auto display = Engine::Testing::XvfbDisplay::Start();
    if (!display) GTEST_SKIP() << Engine::Testing::XvfbDisplay::kMissing;
    Engine::Net::Reachability::SetForTests(Engine::Net::NetworkReachability::NotReachable);
    const App::Options options;
    App::FrameOutput output(options);
    ASSERT_TRUE(output.HasWindow());
    app = std::make_unique<App::AppHost>(loop.Loop(), Platform(), output.Input());
    output.Attach(loop.Loop());
    app->Start();
    int exitCode = -1;
    {
        WindowUser user(loop, *app);
        exitCode = App::RunStartedApp(loop.Loop(), *app, output, options);
        EXPECT_EQ(user.TimedOut(), std::nullopt) << "stuck at step " << static_cast<int>(*user.TimedOut());
        EXPECT_TRUE(user.SawAlertClose()) << "the retry found the network and took the alert away";
        EXPECT_EQ(user.Reached(), WindowUser::Step::Done);
    }
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "NetworkAlert"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "[App] The window was closed"));
    EXPECT_TRUE(Engine::Application::IsQuitting());
    app.reset();
}

TEST_F(WindowRun, WithoutADisplayTheOutputIsHeadlessAndNoRenderDrawsNothing) {
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        ::unsetenv(name);
    }
    {
        App::FrameOutput output(App::Options{});
        EXPECT_FALSE(output.HasWindow());
        EXPECT_TRUE(output.Draws()) << "off-screen";
        EXPECT_TRUE(
            log.Contains(Engine::LogType::Log,
                         "[App] No display (neither DISPLAY nor WAYLAND_DISPLAY is set); running headless"));
    }
    App::Options noRender;
    noRender.noRender = true;
    App::FrameOutput nothing(noRender);
    EXPECT_FALSE(nothing.Draws());
    EXPECT_FALSE(nothing.HasWindow());
    EXPECT_FALSE(nothing.WriteScreenshot(folder.Path() / "shot.png"));
    for (const auto& [name, value] : saved)
        if (value) ::setenv(name, value->c_str(), 1);
}

}  // namespace
}  // namespace AppTest
