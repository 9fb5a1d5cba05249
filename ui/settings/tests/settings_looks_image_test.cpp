// The settings page as a parent sees it, and the age gate over it, drawn headless on a small
// portrait screen and compared with the references under tests/references/ (look at them).
#include <gmock/gmock.h>

#include "render_image_support.h"
#include "settings_test_world.h"

namespace SettingsTest {
namespace {

using RenderTest::MatchesReference;

class SettingsLooks : public SettingsWorld {
  protected:
    void SetUp() override { ComposeSettings(); }

    // Every sprite the page names is in the generated sheet, and the display face is installed.
    void TearDown() override {
        for (const auto& error : log.Messages(Engine::LogType::Error))
            EXPECT_THAT(error, ::testing::Not(::testing::AnyOf(::testing::HasSubstr("sprite"),
                                                               ::testing::HasSubstr("font"))));
    }
};

TEST_F(SettingsLooks, ThePage) {
    Open();
    EXPECT_TRUE(MatchesReference(camera.Draw(), "settings_screen"));
}

TEST_F(SettingsLooks, TheGateOverThePage) {
    auto screen = Open();
    ui.Tap(screen->GetControls().deletePersonalizationButton);
    loop.RunFor(1);
    ASSERT_TRUE(Gate());
    Gate()->Seed(7);
    EXPECT_TRUE(MatchesReference(camera.Draw(), "settings_age_gate"));
}

TEST_F(SettingsLooks, TheDeleteConfirmation) {
    auto screen = Open();
    ui.Tap(screen->GetControls().deletePersonalizationButton);
    loop.RunFor(1);
    PassGate();
    ASSERT_TRUE(Confirmation());
    EXPECT_TRUE(MatchesReference(camera.Draw(), "settings_delete_confirmation"));
}

}  // namespace
}  // namespace SettingsTest
