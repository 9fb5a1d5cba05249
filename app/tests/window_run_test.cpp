// The app in its desktop window on a virtual X display: the window opens at the phone-like size,
// the app starts to its main state drawing into it, a mouse click on the window reaches a button of
// the root canvas through the app's input and event systems, and closing the window is seen. Where
// no display is named the output stays headless; --no-render draws nothing.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/frame_output.h"
#include "app_test_world.h"
#include "engine/testing/ui_world.h"
#include "engine/testing/window_events.h"
#include "engine/testing/xvfb_display.h"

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
