/*
 * Checks how canvases scale to the screen, how nested canvas groups combine and which canvas a
 * graphic belongs to. The tables feed rows of input and expected output to one test body each; the
 * other tests build small object trees with the UiWorld fixture and read values back after
 * changes. Setters on the scaler act on the canvas at once, while a change of screen size needs a
 * frame to run first.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <string>

#include "engine/exceptions.h"
#include "engine/testing/ui_world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"

using namespace Engine;
using namespace Engine::UI;
using Match = CanvasScaler::ScreenMatchMode;

namespace {

// One row: a screen, how to match it and the expected factor. The name becomes part of the test's
// name, so it must be unique and made of letters, digits or underscores.
struct ScaleCase {
    const char* name;
    Vector2 screen;
    Match mode;
    float match;
    float scale;
};

class CanvasScalerTable : public ::testing::TestWithParam<ScaleCase> {};

// Reference 1080 x 1920.
TEST_P(CanvasScalerTable, ScaleFactorForTheScreen) {
    const auto& c = GetParam();
    EXPECT_NEAR(CanvasScaler::ComputeScaleFactor(c.screen, {1080, 1920}, c.mode, c.match), c.scale, 1e-4f);
}

// A screen of 2160 x 1920 has ratios 2 across and 1 down. Match 0 takes the width's, 1 the
// height's, and values between blend them geometrically: halfway is 2^0.5 * 1^0.5, the root of 2.
// For 540 x 3840 the ratios 0.5 and 2 cancel to 1, where a plain average would give 1.25. A match
// of 3 counts as 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasScalerTable,
    ::testing::Values(
        ScaleCase{"SameScreen", {1080, 1920}, Match::MatchWidthOrHeight, 0, 1},
        ScaleCase{"TwiceAsWideMatchWidth", {2160, 1920}, Match::MatchWidthOrHeight, 0, 2},
        ScaleCase{"TwiceAsWideMatchHeight", {2160, 1920}, Match::MatchWidthOrHeight, 1, 1},
        ScaleCase{"TwiceAsWideHalfway", {2160, 1920}, Match::MatchWidthOrHeight, 0.5f, std::sqrt(2.0f)},
        ScaleCase{"NarrowAndTallHalfwayCancelsOut", {540, 3840}, Match::MatchWidthOrHeight, 0.5f, 1},
        ScaleCase{"NarrowAndTallMatchWidth", {540, 3840}, Match::MatchWidthOrHeight, 0, 0.5f},
        ScaleCase{"NarrowAndTallMatchHeight", {540, 3840}, Match::MatchWidthOrHeight, 1, 2},
        ScaleCase{"TabletMatchHeight", {1536, 2048}, Match::MatchWidthOrHeight, 1, 2048 / 1920.0f},
        ScaleCase{"MatchIsClamped", {2160, 1920}, Match::MatchWidthOrHeight, 3, 1},
        ScaleCase{"ExpandTakesTheSmaller", {2160, 1920}, Match::Expand, 0, 1},
        ScaleCase{"ShrinkTakesTheLarger", {2160, 1920}, Match::Shrink, 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

class CanvasTest : public UiTest::UiWorld {};

TEST_F(CanvasTest, RootRectCoversTheScreenInCanvasUnits) {
    Screen::SetSize(2160, 3840);
    auto canvas = MakeCanvas("Canvas");
    auto scaler = canvas->GameObject().AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetMatchWidthOrHeight(0.5f);
    auto& rect = canvas->RectTransform();
    // Both ratios are 2 (2160 / 1080 and 3840 / 1920), so the match value does not matter yet.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2);
    EXPECT_EQ(rect.Rect().Size(), Vector2(1080, 1920));
    // Corners 0 and 2 are opposite ends of the diagonal. They are in screen pixels, while Rect is
    // in canvas units, half as many here.
    auto corners = rect.GetWorldCorners();
    EXPECT_EQ(corners[0], Vector3(0, 0, 0));
    EXPECT_EQ(corners[2], Vector3(2160, 3840, 0));
    EXPECT_EQ(canvas->PixelRect(), Rect(0, 0, 2160, 3840));

    // A full-stretch child covers the canvas; a nested canvas reads the root's factor.
    auto child = MakeRect("Child", canvas, {0, 0, 0, 0});
    child->SetAnchorMax({1, 1});
    auto nested = child->GameObject().AddComponent<Canvas>();
    EXPECT_FALSE(nested->IsRootCanvas());
    EXPECT_EQ(&nested->RootCanvas(), canvas.Get());
    EXPECT_FLOAT_EQ(nested->ScaleFactor(), 2);
    EXPECT_EQ(child->Rect().Size(), Vector2(1080, 1920));

    // The screen turns: the scaler and the root follow in the next frame.
    Screen::SetSize(3840, 2160);
    // The scaler picks up the new size only when a frame runs. The ratios become 3840 / 1080 and
    // 2160 / 1920, whose product is 4, so halfway is again 2 and the root is 3840 / 2 = 1920 wide.
    loop.RunFrame();
    EXPECT_NEAR(canvas->ScaleFactor(), 2, 1e-4f);
    EXPECT_NEAR(rect.Rect().width, 1920, 0.01f);
    EXPECT_NEAR(rect.GetWorldCorners()[2].x, 3840, 0.01f);
}

TEST_F(CanvasTest, ConstantModesAndDisabledScaler) {
    auto canvas = MakeCanvas("Canvas");
    auto scaler = canvas->GameObject().AddComponent<CanvasScaler>();
    scaler->SetScaleFactor(2.5f);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.5f);
    Screen::SetDpi(144);
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPhysicalSize);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2);  // 144 dpi over 72 points an inch
    scaler->SetEnabled(false);
    // Disabling the scaler puts the canvas back to 1 and does not leave the last factor in place.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1);
    // The factor and the reference sizes act as divisors, so zero is refused with an exception.
    EXPECT_THROW(canvas->SetScaleFactor(0), System::ArgumentOutOfRangeException);
    EXPECT_THROW(scaler->SetReferenceResolution({0, 10}), System::ArgumentOutOfRangeException);
}

// A parent group's settings, a child group's settings, then the three combined results expected at
// the child.
struct GroupCase {
    const char* name;
    float parentAlpha;
    bool parentInteractable, parentBlocks, parentEnabled;
    float childAlpha;
    bool childInteractable, childIgnoresParents;
    float alpha;
    bool interactable, blocks;
};

// CanvasTest already brings in the gtest fixture base, so only the parameter interface is added;
// TestWithParam would inherit that base a second time.
class CanvasGroupTable : public CanvasTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(CanvasGroupTable, NestedGroupsCombine) {
    const auto& c = GetParam();
    auto canvas = MakeCanvas("Canvas");
    auto parent = canvas->GameObject().AddComponent<CanvasGroup>();
    parent->SetAlpha(c.parentAlpha);
    parent->SetInteractable(c.parentInteractable);
    parent->SetBlocksRaycasts(c.parentBlocks);
    parent->SetEnabled(c.parentEnabled);
    // Middle has no group of its own, so the lookup from the leaf has to pass over it to reach the
    // parent on the canvas.
    auto leaf = MakeRect("Leaf", MakeRect("Middle", canvas, {0, 0, 10, 10}), {0, 0, 10, 10});
    auto child = leaf->GameObject().AddComponent<CanvasGroup>();
    child->SetAlpha(c.childAlpha);
    child->SetInteractable(c.childInteractable);
    child->SetIgnoreParentGroups(c.childIgnoresParents);
    EXPECT_NEAR(CanvasGroup::GroupAlpha(leaf->GameObject()), c.alpha, 1e-6f);
    EXPECT_EQ(CanvasGroup::GroupsAllowInteraction(leaf->GameObject()), c.interactable);
    EXPECT_EQ(CanvasGroup::GroupsBlockRaycasts(leaf->GameObject()), c.blocks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasGroupTable,
    ::testing::Values(
        GroupCase{"AlphasMultiply", 0.5f, true, true, true, 0.5f, true, false, 0.25f, true, true},
        GroupCase{"SwitchesAnd", 1, false, false, true, 1, true, false, 1, false, false},
        GroupCase{"ChildSwitchOff", 1, true, true, true, 1, false, false, 1, false, true},
        GroupCase{"IgnoringParents", 0.5f, false, false, true, 0.5f, true, true, 0.5f, true, true},
        GroupCase{"DisabledParentDoesNotCount", 0.2f, false, false, false, 0.5f, true, false, 0.5f, true,
                  true},
        GroupCase{"AlphaClampedWhenCombined", 1.5f, true, true, true, 0.5f, true, false, 0.5f, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CanvasTest, GraphicsBelongToTheNearestEnabledCanvas) {
    auto root = MakeCanvas("Root");
    auto panel = MakeRect("Panel", root, {0, 0, 100, 100});
    auto image = MakeImage("Image", panel, {0, 0, 10, 10});
    EXPECT_EQ(image->Canvas(), root.Get());
    // A canvas added between the image and the root takes the image over, so the root's list must
    // lose it or it would be listed twice.
    auto nested = panel->GameObject().AddComponent<Canvas>();
    EXPECT_EQ(image->Canvas(), nested.Get());
    EXPECT_THAT(nested->Graphics(), ::testing::ElementsAre(image.Get()));
    EXPECT_TRUE(root->Graphics().empty());
    nested->SetEnabled(false);
    // With the nested canvas off, the search goes on upwards and the image returns to the root.
    EXPECT_EQ(image->Canvas(), root.Get());
    image->SetEnabled(false);
    // A disabled graphic belongs to no canvas, even with an enabled one above it.
    EXPECT_EQ(image->Canvas(), nullptr);
    EXPECT_TRUE(root->Graphics().empty());
}

}  // namespace
