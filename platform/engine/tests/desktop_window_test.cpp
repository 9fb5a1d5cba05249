// The desktop window on a virtual X display: it opens at the phone-like size with the screen
// following it, and events SDL delivers reach the engine: a mouse click reaches a button through
// the input and event systems, Escape is the back key, typed text arrives, and closing the window
// is reported.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <stdlib.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "engine/input/desktop_input.h"
#include "engine/input/input.h"
#include "engine/input/window_events.h"
#include "engine/rendering/graphics_device.h"
#include "engine/rendering/scene_renderer.h"
#include "engine/testing/ui_world.h"
#include "engine/testing/xvfb_display.h"

namespace {

class DesktopWindow : public UiTest::UiWorld {
  protected:
    void SetUp() override {
        display = Engine::Testing::XvfbDisplay::Start();
        if (!display) GTEST_SKIP() << Engine::Testing::XvfbDisplay::kMissing;
        const char* old = std::getenv("DISPLAY");
        if (old) savedDisplay = old;
        ::setenv("DISPLAY", display->Name().c_str(), 1);
        device = Engine::GraphicsDevice::Window({});
        input.SetSource(desktop);
    }
    void TearDown() override {
        device.reset();
        if (savedDisplay)
            ::setenv("DISPLAY", savedDisplay->c_str(), 1);
        else
            ::unsetenv("DISPLAY");
    }

    // One frame as the desktop program runs it: window events, then the loop.
    Engine::Input::WindowEventResult Frame() {
        auto result = Engine::Input::PumpWindowEvents(*desktop);
        loop.RunFrame();
        return result;
    }

    static void PushButton(Uint32 type, Engine::Vector2 screenPoint) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<int>(screenPoint.x);
        e.button.y = Engine::Screen::Height() - static_cast<int>(screenPoint.y);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    static void PushKey(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    std::unique_ptr<Engine::Testing::XvfbDisplay> display;
    std::optional<std::string> savedDisplay;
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

    auto canvas = MakeCanvas("Canvas");
    auto button = MakeButton("Retry", canvas, {100, 100, 200, 120});
    int clicks = 0;
    button->OnClick().AddListener([&] { ++clicks; });
    Frame();
    const auto centre = ui.ScreenCenter(button);
    PushButton(SDL_MOUSEBUTTONDOWN, centre);
    Frame();
    PushButton(SDL_MOUSEBUTTONUP, centre);
    Frame();
    EXPECT_EQ(clicks, 1) << "the click went through SDL, the input system and the event system";

    PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    Frame();
    EXPECT_TRUE(Engine::Input::GetKeyDown(Engine::Input::KeyCode::Escape));
    PushKey(SDL_KEYUP, SDLK_ESCAPE);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "да");
    ASSERT_EQ(SDL_PushEvent(&text), 1);
    Frame();
    EXPECT_TRUE(Engine::Input::GetKeyUp(Engine::Input::KeyCode::Escape));
    EXPECT_EQ(Engine::Input::InputString(), "да");

    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    ASSERT_EQ(SDL_PushEvent(&close), 1);
    EXPECT_TRUE(Frame().closeRequested);
}

}  // namespace
