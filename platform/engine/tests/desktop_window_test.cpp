// The desktop window on a virtual X display: it opens at the phone-like size, the screen follows
// it (also when resized), and events the desktop delivers reach the engine: a mouse click reaches
// a button through the input and event systems, Escape is the back key, typed text arrives, focus
// and minimising reach the application, and closing the window is reported.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/input/desktop_input.h"
#include "engine/input/input.h"
#include "engine/input/window_events.h"
#include "engine/rendering/graphics_device.h"
#include "engine/rendering/scene_renderer.h"
#include "engine/testing/ui_world.h"
#include "engine/testing/window_events.h"
#include "engine/testing/xvfb_display.h"

namespace {

using Engine::Input::KeyCode;
namespace Push = Engine::Testing::WindowEvents;

class DesktopWindow : public UiTest::UiWorld {
  protected:
    void SetUp() override {
        display = Engine::Testing::XvfbDisplay::Start();
        if (!display) GTEST_SKIP() << Engine::Testing::XvfbDisplay::kMissing;
        Engine::Application::Reset();
        device = Engine::GraphicsDevice::Window({});
        input.SetSource(desktop);
    }
    void TearDown() override {
        device.reset();
        Engine::Application::Reset();
    }

    // One frame as the desktop program runs it: window events, then the loop.
    Engine::Input::WindowEventResult Frame() {
        auto result = Engine::Input::PumpWindowEvents(*desktop);
        loop.RunFrame();
        return result;
    }

    // A button on a canvas of its own that counts its clicks, after a frame that lays it out.
    Engine::Ref<Engine::UI::Button> CountingButton(int& clicks) {
        auto button = MakeButton("Button", MakeCanvas("Canvas"), {100, 100, 200, 120});
        button->OnClick().AddListener([&clicks] { ++clicks; });
        Frame();
        return button;
    }

    std::unique_ptr<Engine::Testing::XvfbDisplay> display;
    std::unique_ptr<Engine::GraphicsDevice> device;
    std::shared_ptr<Engine::Input::DesktopInput> desktop = std::make_shared<Engine::Input::DesktopInput>();
};

TEST_F(DesktopWindow, OpensAtPhoneSizeTakesAClickKeysAndTextAndReportsItsClose) {
    ASSERT_TRUE(device->HasWindow());
    int width = 0, height = 0;
    device->PixelSize(width, height);
    EXPECT_EQ(width, 540);
    EXPECT_EQ(height, 960);
    EXPECT_EQ(Engine::Screen::Width(), 540) << "the screen follows the window";
    EXPECT_EQ(Engine::Screen::Height(), 960);

    Engine::SceneRenderer renderer(*device, Engine::SceneRenderer::DefaultShaderFolder());
    renderer.RenderFrame();
    renderer.Present();

    int clicks = 0;
    auto button = CountingButton(clicks);
    const auto centre = ui.ScreenCenter(button);
    Push::PushMouseButton(true, centre);
    Frame();
    Push::PushMouseButton(false, centre);
    Frame();
    EXPECT_EQ(clicks, 1) << "the click went through the window, the input system and the event system";

    Push::PushKey(KeyCode::Escape, true);
    Frame();
    EXPECT_TRUE(Engine::Input::GetKeyDown(KeyCode::Escape));
    Push::PushKey(KeyCode::Escape, false);
    Push::PushText("да");
    Frame();
    EXPECT_TRUE(Engine::Input::GetKeyUp(KeyCode::Escape));
    EXPECT_EQ(Engine::Input::InputString(), "да");

    Push::Resize(600, 900);
    Frame();
    EXPECT_EQ(Engine::Screen::Width(), 600) << "the screen, and with it the canvases, follow the window";
    EXPECT_EQ(Engine::Screen::Height(), 900);
    renderer.RenderFrame();
    renderer.Present();

    Push::PushClose();
    EXPECT_TRUE(Frame().closeRequested);
}

// What the application hears, as a phone reports its app leaving the foreground and coming back.
struct AppStateJournal {
    std::vector<std::string> calls;
    void OnFocus(bool focused) { calls.push_back(focused ? "focus" : "blur"); }
    void OnPause(bool paused) { calls.push_back(paused ? "pause" : "resume"); }
};

TEST_F(DesktopWindow, FocusAndMinimisingReachTheApplicationAndCancelAHeldPress) {
    AppStateJournal journal;
    Engine::Application::AddFocusChangedListener({&journal, &AppStateJournal::OnFocus});
    Engine::Application::AddPauseListener({&journal, &AppStateJournal::OnPause});
    int clicks = 0;
    auto button = CountingButton(clicks);
    const auto centre = ui.ScreenCenter(button);
    Push::PushMouseButton(true, centre);
    Frame();
    Push::PushFocus(false);
    EXPECT_TRUE(Frame().focusLost);
    EXPECT_FALSE(Engine::Application::IsFocused());
    Push::PushMouseButton(false, centre);
    Frame();
    EXPECT_EQ(clicks, 0) << "the press was cancelled with the focus";

    Push::PushFocus(true);
    Frame();
    Push::PushMinimised(true);
    EXPECT_TRUE(Frame().focusLost);
    EXPECT_TRUE(Engine::Application::IsPaused());
    Push::PushMinimised(false);
    Push::PushFocus(true);
    Frame();
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"blur", "focus", "blur", "pause", "resume", "focus"}));
    EXPECT_TRUE(Engine::Application::IsFocused());
    EXPECT_FALSE(Engine::Application::IsPaused());
}

}  // namespace
