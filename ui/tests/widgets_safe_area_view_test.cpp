/*
 * Tests that a view's anchors follow the screen's safe area as fractions of the screen size. A
 * table of cases covers ignored sides and inset multipliers, each with a new view and one frame of
 * the loop. A separate test keeps one view over several frames and shows when the anchors are
 * written again and when they are left alone.
 */
#include <gmock/gmock.h>

#include <ostream>
#include <string>
#include <vector>

#include "ui/widgets/safe_area_view.h"
#include "widgets_test_world.h"

using namespace Engine;
using namespace Engine::UI;
using ::UI::Widgets::SafeAreaView;
using Side = SafeAreaView::Side;

namespace {

struct SafeAreaCase {
    const char* name;
    // Pixels as x, y, width, height with y counted from the bottom: {0, 50, 1000, 850} on a 1000 x
    // 1000 screen gives anchors from y = 50 / 1000 = 0.05 to (50 + 850) / 1000 = 0.9.
    Rect safeArea;
    // An ignored side goes to the screen's edge, 0 or 1, even if it also has a multiplier.
    std::vector<Side> ignored;
    // Scales the inset, not the anchor: a right inset of 100 halved gives 1 - 0.05 = 0.95. For a
    // repeated side the last entry counts, so 0.5 then 2 turns a left inset of 100 into 0.2.
    std::vector<SafeAreaView::SideSizeMultiplier> multipliers;
    Vector2 anchorMin;
    Vector2 anchorMax;
};
// GoogleTest finds this by its name and argument type and prints the case name in place of the raw
// bytes.
void PrintTo(const SafeAreaCase& c, std::ostream* os) {
    *os << c.name;
}

class SafeAreaViewTest : public WidgetsTest::UiWorld, public ::testing::WithParamInterface<SafeAreaCase> {
  public:
    Ref<RectTransform> MakeView(std::vector<Side> ignored = {},
                                std::vector<SafeAreaView::SideSizeMultiplier> multipliers = {}) {
        auto canvas = MakeCanvas();
        auto rect = MakeRect("Safe", canvas, {0, 0, 1000, 1000});
        rect->GameObject().AddComponent<SafeAreaView>(std::move(ignored), std::move(multipliers));
        return rect;
    }
};

// The screen is 1000 x 1000 pixels.
const SafeAreaCase kCases[] = {
    {"WholeScreen", {0, 0, 1000, 1000}, {}, {}, {0, 0}, {1, 1}},
    {"NotchAndHomeBar", {0, 50, 1000, 850}, {}, {}, {0, 0.05f}, {1, 0.9f}},
    {"SideCutouts", {100, 0, 800, 1000}, {}, {}, {0.1f, 0}, {0.9f, 1}},
    {"BottomIgnored", {0, 50, 1000, 850}, {Side::Bottom}, {}, {0, 0}, {1, 0.9f}},
    {"TopIgnoredKeepsNoTopInset", {0, 50, 1000, 850}, {Side::Top}, {}, {0, 0.05f}, {1, 1}},
    {"HalfOfEachInset",
     {100, 50, 800, 850},
     {},
     {{Side::Left, 0.5f}, {Side::Right, 0.5f}, {Side::Top, 0.5f}, {Side::Bottom, 0.5f}},
     {0.05f, 0.025f},
     {0.95f, 0.95f}},
    {"LaterMultiplierWins",
     {100, 0, 900, 1000},
     {},
     {{Side::Left, 0.5f}, {Side::Left, 2}},
     {0.2f, 0},
     {1, 1}},
    {"IgnoredWinsOverMultiplier", {100, 0, 900, 1000}, {Side::Left}, {{Side::Left, 2}}, {0, 0}, {1, 1}},
};

TEST_P(SafeAreaViewTest, AnchorsFollowTheSafeArea) {
    const auto& c = GetParam();
    Screen::SetSafeArea(c.safeArea);
    auto rect = MakeView(c.ignored, c.multipliers);
    loop.RunFrame();
    EXPECT_NEAR(rect->AnchorMin().x, c.anchorMin.x, 1e-5f);
    EXPECT_NEAR(rect->AnchorMin().y, c.anchorMin.y, 1e-5f);
    EXPECT_NEAR(rect->AnchorMax().x, c.anchorMax.x, 1e-5f);
    EXPECT_NEAR(rect->AnchorMax().y, c.anchorMax.y, 1e-5f);
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, SafeAreaViewTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SafeAreaViewTest, OnlyAChangedSafeAreaIsApplied) {
    auto rect = MakeView();
    loop.RunFrame();
    EXPECT_EQ(rect->AnchorMax(), Vector2(1, 1));
    // Left alone while the safe area stays.
    rect->SetAnchorMax({0.5f, 0.5f});
    loop.RunFrames(3);
    EXPECT_EQ(rect->AnchorMax(), Vector2(0.5f, 0.5f));
    // A rotation or a new cutout is picked up in the next frame.
    Screen::SetSafeArea({0, 0, 1000, 900});
    loop.RunFrame();
    EXPECT_NEAR(rect->AnchorMax().y, 0.9f, 1e-5f);
    // The new safe area rewrites the whole anchor, so x returns from the 0.5 set by hand to 1.
    EXPECT_EQ(rect->AnchorMax().x, 1);
    // A taller window keeps the same safe area in pixels: a smaller share of the canvas.
    Screen::SetSize(1000, 2000);
    loop.RunFrame();
    // 900 / 2000 = 0.45. The safe area itself is unchanged, so a change of screen size has to
    // trigger the update as well.
    EXPECT_NEAR(rect->AnchorMax().y, 0.45f, 1e-5f);
}

}  // namespace
