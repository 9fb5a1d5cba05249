// The debug GUI's controls answer a finger through the engine's input, as a tester's tap reaches them.
#include <gtest/gtest.h>

#include "debug_gui/gui.h"
#include "debug_gui/immediate_gui.h"
#include "debug_gui/options_panel.h"
#include "engine/rendering/screen_overlay.h"
#include "engine/testing/ui_world.h"

namespace {

// GUI pixels count from the top of the 1000 x 1000 test screen, input from its bottom.
Engine::Vector2 ScreenPoint(float guiX, float guiY) {
    return {guiX, 1000 - guiY};
}

// Counts the frames in which its button reports a press. The button covers x 10 to 160 and y 170
// to 220 in GUI pixels.
class OneButton final : public DebugGui::IGuiDrawer {
  public:
    void OnGUI() override {
        if (DebugGui::Gui::Button({10, 170, 150, 50}, "Press")) ++presses;
    }
    int presses = 0;
};

class ImmediateGuiTest : public UiTest::UiWorld {};

TEST_F(ImmediateGuiTest, ATapOnAButtonPressesItOnceAndItsTrianglesGoOverTheFrame) {
    OneButton drawer;
    DebugGui::ImmediateGui::Add(drawer);
    loop.RunFrame();
    EXPECT_FALSE(Engine::ScreenOverlay::Draws().empty());

    // At x 300 the tap is level with the button but past its right edge at 160.
    ui.TapAt(ScreenPoint(300, 195));
    loop.RunFrames(2);
    EXPECT_EQ(drawer.presses, 0) << "a tap beside the button";
    // The middle of the button: 10 + 150 / 2 = 85 and 170 + 50 / 2 = 195.
    ui.TapAt(ScreenPoint(85, 195));
    loop.RunFrames(2);
    EXPECT_EQ(drawer.presses, 1);

    DebugGui::ImmediateGui::Remove(drawer);
    EXPECT_TRUE(Engine::ScreenOverlay::Draws().empty()) << "nothing stays on the frame without a drawer";
    // The loop must still run once the last drawer has taken the GUI's system with it.
    loop.RunFrame();
}

// No drawer is registered here, so there is no ImGui context either; the check has to throw before
// any ImGui call.
TEST_F(ImmediateGuiTest, ControlsOutsideOnGuiThrow) {
    EXPECT_THROW(DebugGui::Gui::Button({0, 0, 10, 10}, "x"), System::InvalidOperationException);
}

TEST_F(ImmediateGuiTest, TheOptionsPanelOpensFromItsButtonAndAsksBeforeAConfirmedAction) {
    DebugGui::OptionsPanel panel;
    std::vector<bool> shown;
    panel.AddVisibilityListener([&shown](bool visible) { shown.push_back(visible); });
    int applied = 0;
    panel.AddOptions({{.kind = DebugGui::Option::Kind::Action,
                       .category = "Page",
                       .name = "Apply",
                       .invoke = [&applied] { ++applied; },
                       .confirmation = "Apply it?"}});
    panel.Start();
    loop.RunFrame();
    // The open button spans x 910 to 990 and y 10 to 46 on this screen, so (950, 28) is its
    // middle.
    ui.TapAt(ScreenPoint(1000 - 50, 28));
    loop.RunFrames(2);
    EXPECT_EQ(shown, std::vector<bool>{true});

    panel.Activate("Apply");
    EXPECT_EQ(panel.PendingConfirmation(), "Apply it?");
    EXPECT_EQ(applied, 0);
    // Declining drops the question, so the action has to be activated again before a "yes" can run
    // it.
    panel.Answer(false);
    EXPECT_EQ(applied, 0);
    panel.Activate("Apply");
    panel.Answer(true);
    EXPECT_EQ(applied, 1);
    EXPECT_THROW(panel.Activate("Nothing"), System::ArgumentException);

    panel.Stop();
    // Stop hides the open panel, which the listener hears as one more change.
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
}

}  // namespace
