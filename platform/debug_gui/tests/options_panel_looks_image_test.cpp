// The testers' options panel drawn over a frame at a phone's portrait size, open on a page and
// asking its confirmation, compared with the references under tests/references/ (look at them).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "debug_gui/options_panel.h"
#include "engine/rendering/scene_renderer.h"
#include "engine/testing/ui_world.h"
#include "render_image_support.h"
#include "render_scene_support.h"

namespace {

// Each test gets a fresh fixture whose constructor fills, starts and shows the panel. The test may
// then change the panel's state, and Draw turns that state into the pixels that are compared.
class OptionsPanelLooks : public UiTest::UiWorld {
  protected:
    OptionsPanelLooks() {
        Engine::Screen::SetSize(360, 640);
        RenderTest::OrthoCamera("SceneCamera", Engine::Color(0.72f, 0.62f, 0.86f, 1));
        // One option of each kind used here. The text callbacks capture this fixture, so they read
        // and write its own campaign string; the Boolean has a getter only.
        panel.AddOptions({{.kind = DebugGui::Option::Kind::Text,
                           .category = "Attribution campaign",
                           .name = "Campaign",
                           .getText = [this] { return campaign; },
                           .setText = [this](std::string value) { campaign = std::move(value); }},
                          {.kind = DebugGui::Option::Kind::Boolean,
                           .category = "Attribution campaign",
                           .name = "UseCustomAFCompany",
                           .getBool = [] { return true; }},
                          {.kind = DebugGui::Option::Kind::Action,
                           .category = "Attribution campaign",
                           .name = "ApplyAppsflyerCompany",
                           .invoke = [] {},
                           .confirmation = "Report this campaign from now on?"}});
        panel.Start();
        panel.SetVisible(true);
    }

    // Runs the loop before rendering, so frame work that follows a test's change is done before
    // the pixels are read.
    Engine::PixelBuffer Draw() {
        loop.RunFrames(2);
        renderer.RenderFrame();
        return renderer.ReadDisplay();
    }

    static Engine::GraphicsDevice& Device() {
        // Created on the first call and shared by all later tests. The released pointer is never
        // deleted, so the device outlives every fixture's renderer.
        static Engine::GraphicsDevice* device = Engine::GraphicsDevice::Headless().release();
        return *device;
    }

    // Declared before the panel, so it is destroyed after the panel whose callbacks refer to it.
    std::string campaign = "spring";
    DebugGui::OptionsPanel panel;
    // Built before the constructor body runs, hence before the screen size is set there.
    Engine::SceneRenderer renderer{Device(), Engine::SceneRenderer::DefaultShaderFolder()};
};

TEST_F(OptionsPanelLooks, OpenOnAPage) {
    EXPECT_TRUE(RenderTest::MatchesReference(Draw(), "options_panel"));
}

TEST_F(OptionsPanelLooks, AskingItsConfirmation) {
    // The string must equal the option's name given in the constructor, not its category.
    panel.Activate("ApplyAppsflyerCompany");
    EXPECT_TRUE(RenderTest::MatchesReference(Draw(), "options_panel_confirmation"));
}

}  // namespace
