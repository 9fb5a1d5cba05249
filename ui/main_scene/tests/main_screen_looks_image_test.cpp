// The main screen over the pet as a child sees it, drawn headless on a small portrait screen and
// compared with the references under tests/references/ (look at them).
#include <gmock/gmock.h>

#include "engine/log.h"
#include "main_screen_test_world.h"
#include "screen_image_support.h"
#include "shell/ui_kit.h"

namespace MainSceneTest {
namespace {

using RenderTest::MatchesReference;

class MainScreenLooks : public MainSceneWorld {
  protected:
    void SetUp() override {
        ComposeMainScene();
        // The pet stands behind the main scene's screens.
        auto pet = UI::Shell::Kit::Icon("Pet", canvas->Transform(),
                                        UI::Shell::Layout::Centered({700, 620}, {0, 330}), "Mascot",
                                        Engine::Color::White());
        pet->Transform().SetAsFirstSibling();
        Engine::Screen::SetSize(ScreenImages::kWidth, ScreenImages::kHeight);
    }

    void TearDown() override {
        for (const auto& error : log.Messages(Engine::LogType::Error))
            EXPECT_THAT(error, ::testing::Not(::testing::AnyOf(::testing::HasSubstr("sprite"),
                                                               ::testing::HasSubstr("font"))));
    }

    Engine::LogCapture log;
    ScreenImages::Camera camera{*canvas};
};

TEST_F(MainScreenLooks, HomeTab) {
    PushMainScreen();
    EXPECT_TRUE(MatchesReference(camera.Draw(), "main_screen_home"));
}

TEST_F(MainScreenLooks, MakeupTab) {
    auto main = PushMainScreen();
    Tap(main->MakeupButton());
    EXPECT_TRUE(MatchesReference(camera.Draw(), "main_screen_makeup"));
}

}  // namespace
}  // namespace MainSceneTest
