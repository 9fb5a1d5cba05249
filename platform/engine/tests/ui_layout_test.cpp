/*
 * Checks where layout groups, grids and size fitters place their children and how large they make
 * them, and which sizes texts and nested groups report. A test adds a layout component to a rect,
 * sets it up, then forces a rebuild or lets the canvas update run, and then reads the result;
 * until that point the old rects stand. Positions are compared through world corners, turned into
 * distances from the group's left and top edges, so the expected numbers don't depend on anchors.
 */
#include <gmock/gmock.h>

#include <array>
#include <string>

#include "engine/testing/ui_world.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/text.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

// A child's rect inside its group: from the group's left and top edges, and its size.
struct Placement {
    float left, top, width, height;
};

// Corners 0, 1 and 2 are bottom left, top left and top right. World y grows upwards, so the top
// distance is the group's top minus the child's. A group with its top left corner at (100, 500)
// and a child with its own at (110, 470) give left 10 and top 30. The canvas must be unscaled for
// these to be layout units.
Placement PlacementIn(const RectTransform& group, const RectTransform& child) {
    const auto g = group.GetWorldCorners(), c = child.GetWorldCorners();
    return {c[1].x - g[1].x, g[1].y - c[1].y, c[2].x - c[1].x, c[1].y - c[0].y};
}

void ExpectPlacement(const RectTransform& group, const RectTransform& child, Placement want,
                     const std::string& what) {
    const Placement got = PlacementIn(group, child);
    EXPECT_NEAR(got.left, want.left, 0.01f) << what;
    EXPECT_NEAR(got.top, want.top, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

class LayoutTest : public UiTest::UiWorld {
  public:
    void SetUp() override {
        canvas = MakeCanvas("Canvas");
        group = MakeRect("Group", canvas, {100, 100, 300, 400});
        const std::array<Vector2, 3> sizes{{{100, 50}, {80, 60}, {120, 70}}};
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            // Each rect starts at its preferred size, so a group that doesn't control an axis
            // leaves the child at that same size. No minimum is set, which lets a tight group
            // shrink a child towards 0.
            children[i] = MakeRect("Child" + std::to_string(i), group, {0, 0, sizes[i].x, sizes[i].y});
            auto element = children[i]->GameObject().AddComponent<LayoutElement>();
            element->SetPreferredWidth(sizes[i].x);
            element->SetPreferredHeight(sizes[i].y);
        }
    }

    Ref<Canvas> canvas;
    Ref<RectTransform> group;
    std::array<Ref<RectTransform>, 3> children;
};

struct GroupCase {
    const char* name;
    bool vertical;
    TextAnchor alignment;
    bool controlWidth, controlHeight, expandWidth, expandHeight;
    std::array<Placement, 3> want;
};

class LayoutGroupTable : public LayoutTest, public ::testing::WithParamInterface<GroupCase> {};

// Group 300 x 400 with padding left 10, right 20, top 30, bottom 40 and spacing 5; children prefer
// 100 x 50, 80 x 60 and 120 x 70 and are 0 at minimum.
TEST_P(LayoutGroupTable, PlacesChildren) {
    const auto& c = GetParam();
    Ref<HorizontalOrVerticalLayoutGroup> layout;
    if (c.vertical)
        layout = group->GameObject().AddComponent<VerticalLayoutGroup>();
    else
        layout = group->GameObject().AddComponent<HorizontalLayoutGroup>();
    layout->SetPadding({10, 20, 30, 40});
    layout->SetSpacing(5);
    layout->SetChildAlignment(c.alignment);
    // With control of the width, a horizontal group fits its children in: the inner 270 less 10 of
    // spacing leaves 260 for 300 preferred, so each child gets 260 / 300 = 13 / 15 of its width,
    // e.g. 86.67 instead of 100.
    layout->SetChildControlWidth(c.controlWidth);
    layout->SetChildControlHeight(c.controlHeight);
    layout->SetChildForceExpandWidth(c.expandWidth);
    // Children and spacing of a vertical group take 190 of the inner 330, and force expand splits
    // the surplus of 140 in three, about 46.67 each. With control a child grows by that much, from
    // 50 to 96.67; without it the child keeps its size at the start of a larger slot.
    layout->SetChildForceExpandHeight(c.expandHeight);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*group);
    for (std::size_t i = 0; i < 3; ++i)
        ExpectPlacement(*group, *children[i], c.want[i], "child " + std::to_string(i));
}

// Alignment moves the block of children as a whole along the group's direction and each child on
// its own across it. In the vertical MiddleCenter case the block starts at 30 + 140 / 2 = 100, and
// child 0 at 10 + (270 - 100) / 2 = 95. LowerRight uses the whole surplus: 30 + 140 = 170 and 10 +
// 170 = 180.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutGroupTable,
    ::testing::Values(
        GroupCase{"VerticalUpperLeftPreferredSizes",
                  true,
                  TextAnchor::UpperLeft,
                  true,
                  true,
                  false,
                  false,
                  {{{10, 30, 100, 50}, {10, 85, 80, 60}, {10, 150, 120, 70}}}},
        GroupCase{"VerticalMiddleCenter",
                  true,
                  TextAnchor::MiddleCenter,
                  true,
                  true,
                  false,
                  false,
                  {{{95, 100, 100, 50}, {105, 155, 80, 60}, {85, 220, 120, 70}}}},
        GroupCase{"VerticalLowerRightEndsAtThePadding",
                  true,
                  TextAnchor::LowerRight,
                  true,
                  true,
                  false,
                  false,
                  {{{180, 170, 100, 50}, {200, 225, 80, 60}, {160, 290, 120, 70}}}},
        GroupCase{"VerticalForceExpandSharesTheSurplus",
                  true,
                  TextAnchor::UpperLeft,
                  true,
                  true,
                  true,
                  true,
                  {{{10, 30, 270, 50 + 140 / 3.0f},
                    {10, 30 + 50 + 140 / 3.0f + 5, 270, 60 + 140 / 3.0f},
                    {10, 30 + 110 + 280 / 3.0f + 10, 270, 70 + 140 / 3.0f}}}},
        GroupCase{"VerticalWithoutControlSpacesChildrenOut",
                  true,
                  TextAnchor::UpperLeft,
                  false,
                  false,
                  true,
                  true,
                  {{{10, 30, 100, 50}, {10, 85 + 140 / 3.0f, 80, 60}, {10, 150 + 280 / 3.0f, 120, 70}}}},
        GroupCase{"HorizontalTooNarrowShrinksTowardsMin",
                  false,
                  TextAnchor::UpperLeft,
                  true,
                  true,
                  false,
                  false,
                  {{{10, 30, 100 * 13 / 15.0f, 50},
                    {10 + 100 * 13 / 15.0f + 5, 30, 80 * 13 / 15.0f, 60},
                    {10 + 180 * 13 / 15.0f + 10, 30, 120 * 13 / 15.0f, 70}}}},
        GroupCase{"HorizontalMiddleCenterAcross",
                  false,
                  TextAnchor::MiddleCenter,
                  true,
                  true,
                  false,
                  false,
                  {{{10, 170, 100 * 13 / 15.0f, 50},
                    {10 + 100 * 13 / 15.0f + 5, 165, 80 * 13 / 15.0f, 60},
                    {10 + 180 * 13 / 15.0f + 10, 160, 120 * 13 / 15.0f, 70}}}},
        GroupCase{"HorizontalForceExpandHeightFillsAcross",
                  false,
                  TextAnchor::UpperLeft,
                  true,
                  true,
                  false,
                  true,
                  {{{10, 30, 100 * 13 / 15.0f, 330},
                    {10 + 100 * 13 / 15.0f + 5, 30, 80 * 13 / 15.0f, 330},
                    {10 + 180 * 13 / 15.0f + 10, 30, 120 * 13 / 15.0f, 330}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayoutTest, InactiveAndIgnoredChildrenAreLeftOut) {
    auto layout = group->GameObject().AddComponent<VerticalLayoutGroup>();
    // Without this the child would be stretched over the group's full height; the width keeps its
    // defaults and fills all 300.
    layout->SetChildForceExpandHeight(false);
    children[0]->GameObject().SetActive(false);
    children[1]->GameObject().GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*group);
    ExpectPlacement(*group, *children[2], {0, 0, 300, 70}, "the only child placed");
    EXPECT_EQ(layout->RectChildren().size(), 1u);
}

TEST_F(LayoutTest, ChangesAreLaidOutAtTheCanvasUpdateOfTheFrame) {
    auto layout = group->GameObject().AddComponent<VerticalLayoutGroup>();
    layout->SetChildControlWidth(false);
    layout->SetChildForceExpandHeight(false);
    // Adding the group and changing its settings has marked it for a rebuild, which waits for the
    // canvas update.
    EXPECT_TRUE(LayoutRebuilder::HasPendingRebuilds());
    loop.RunFrame();
    ExpectPlacement(*group, *children[2], {0, 110, 120, 70}, "after the frame");

    // The new height marks the group but moves nothing yet. Once the update runs, child 2 goes
    // down by the extra 100, from 50 + 60 = 110 to 150 + 60 = 210.
    children[0]->GameObject().GetComponent<LayoutElement>()->SetPreferredHeight(150);
    ExpectPlacement(*group, *children[2], {0, 110, 120, 70}, "before the next canvas update");
    Canvas::ForceUpdateCanvases();
    ExpectPlacement(*group, *children[2], {0, 210, 120, 70}, "after ForceUpdateCanvases");
    EXPECT_FALSE(LayoutRebuilder::HasPendingRebuilds());
}

TEST_F(LayoutTest, ContentSizeFitterSizesTheGroupToItsChildren) {
    auto layout = group->GameObject().AddComponent<VerticalLayoutGroup>();
    layout->SetPadding({10, 20, 30, 40});
    layout->SetSpacing(5);
    layout->SetChildForceExpandHeight(false);
    auto fitter = group->GameObject().AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    // The children have no minimum width, so the padding of 10 + 20 is all that counts. That
    // leaves an inner width of 0, which is why the first child ends up 0 wide although it prefers
    // 100.
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::MinSize);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*group);
    // Preferred height: padding 70 + children 180 + spacing 10; min width: padding 30.
    EXPECT_NEAR(group->Rect().height, 260, 0.01f);
    EXPECT_NEAR(group->Rect().width, 30, 0.01f);
    // Anchored at its bottom-left corner, it grows upwards; the children follow its top.
    ExpectPlacement(*group, *children[0], {10, 30, 0, 50}, "first child");
}

TEST_F(LayoutTest, NestedGroupReportsItsChildrensSizes) {
    auto outer = group->GameObject().AddComponent<VerticalLayoutGroup>();
    outer->SetChildForceExpandHeight(false);
    outer->SetChildForceExpandWidth(false);
    // Child 0 becomes a row of two 40 x 90 cells with 10 spacing.
    children[0]->GameObject().GetComponent<LayoutElement>()->SetEnabled(false);
    auto row = children[0]->GameObject().AddComponent<HorizontalLayoutGroup>();
    row->SetSpacing(10);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);  // else the row would be flexible and take the surplus
    for (int i = 0; i < 2; ++i) {
        auto cell = MakeRect("Cell", children[0], {0, 0, 1, 1})->GameObject().AddComponent<LayoutElement>();
        cell->SetPreferredWidth(40);
        cell->SetPreferredHeight(90);
    }
    LayoutRebuilder::ForceRebuildLayoutImmediate(*group);
    // Two cells of 40 with 10 between them make the row 90 wide, and the cells' height makes it 90
    // high. The second cell therefore starts at 40 + 10 = 50.
    ExpectPlacement(*group, *children[0], {0, 0, 90, 90}, "the row");
    ExpectPlacement(*group, *children[1], {0, 90, 80, 60}, "below the row");
    ExpectPlacement(*children[0], dynamic_cast<RectTransform&>(children[0]->GetChild(1)), {50, 0, 40, 90},
                    "second cell");
}

TEST_F(LayoutTest, TextsReportTheirMeasuredSize) {
    auto label = MakeRect("Label", canvas, {0, 0, 500, 100})->GameObject().AddComponent<Text>();
    label->SetFontSize(20);
    // The tags are not shown and don't count: each line has 5 characters, so 5 x 10 = 50 wide, and
    // two lines of 20 are 40 high.
    label->SetText("<b>Hello</b>\nthere");
    // The estimate: half the font size per shown character, one font size per line.
    EXPECT_FLOAT_EQ(label->PreferredWidth(), 50);
    EXPECT_FLOAT_EQ(label->PreferredHeight(), 40);

    // The measurer replaces the estimate. This one returns the character count as the width, 5 + 1
    // + 5 = 11 with the line break counted, and a fixed height of 7.
    Text::SetMeasurer([](const Text& text, float) {
        return Vector2{static_cast<float>(text.CharacterCount()), 7};
    });
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(label->RectTransform()), 11);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(label->RectTransform()), 7);
    // The measurer is static, so without this reset it would outlive the test and measure the
    // texts of later ones.
    Text::SetMeasurer(nullptr);
}

TEST_F(LayoutTest, HigherPriorityElementWinsAndEqualPrioritiesTakeTheLargest) {
    auto& object = children[0]->GameObject();
    // A second element beside the fixture's own, which prefers 100. At equal priority the larger
    // value, 300, wins.
    auto second = object.AddComponent<LayoutElement>();
    second->SetPreferredWidth(300);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(*children[0]), 300);
    second->SetLayoutPriority(0);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(*children[0]), 100);
    second->SetLayoutPriority(2);
    // A negative value means not set: this element has the highest priority but nothing to say
    // about the width, so the search goes on to the one below and finds 100.
    second->SetPreferredWidth(-1);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(*children[0]), 100);
    EXPECT_FLOAT_EQ(LayoutUtility::GetFlexibleWidth(*children[0]), 0);
}

}  // namespace

namespace {

struct GridCase {
    const char* name;
    GridLayoutGroup::Constraint constraint;
    int count;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    // Cell (column, row) of each of five children.
    std::array<std::pair<int, int>, 5> cells;
};

class GridLayoutTable : public UiTest::UiWorld, public ::testing::WithParamInterface<GridCase> {};

// A 300 x 400 group with padding 10 on every side, cells of 60 x 50 and spacing 5 x 10: four
// columns fit its width.
TEST_P(GridLayoutTable, PlacesCells) {
    const auto& c = GetParam();
    auto canvas = MakeCanvas("Canvas");
    auto group = MakeRect("Grid", canvas, {0, 0, 300, 400});
    auto grid = group->GameObject().AddComponent<GridLayoutGroup>();
    grid->SetPadding({10, 10, 10, 10});
    // Four columns need 4 x 60 + 3 x 5 = 255 of the inner width of 280, while five would need 320.
    grid->SetCellSize({60, 50});
    grid->SetSpacing({5, 10});
    grid->SetConstraint(c.constraint);
    grid->SetConstraintCount(c.count);
    grid->SetStartCorner(c.corner);
    grid->SetStartAxis(c.axis);
    std::vector<Ref<RectTransform>> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(MakeRect("Cell", group, {0, 0, 1, 1}));
    LayoutRebuilder::ForceRebuildLayoutImmediate(*group);
    for (int i = 0; i < 5; ++i) {
        const auto [column, row] = c.cells[static_cast<std::size_t>(i)];
        // Cells start 65 apart across and 60 apart down, the cell size plus spacing: cell (1, 2)
        // is at 10 + 65 = 75 and 10 + 120 = 130. The 60 x 50 comes from the grid, as the rects
        // start at 1 x 1.
        ExpectPlacement(*group, *cells[static_cast<std::size_t>(i)],
                        {10.0f + 65 * column, 10.0f + 60 * row, 60, 50}, "cell " + std::to_string(i));
    }
}

using G = GridLayoutGroup;
// The start axis decides whether children fill along a row or down a column, and the corner
// decides where filling starts. From the upper right the first child takes column 1, at left 75,
// the second takes column 0, and the fifth stands alone in row 2 at column 1. The columns
// themselves stay at the left padding.
INSTANTIATE_TEST_SUITE_P(Cases, GridLayoutTable,
                         ::testing::Values(GridCase{"FlexibleRowsOfWhatFits",
                                                    G::Constraint::Flexible,
                                                    0,
                                                    G::Corner::UpperLeft,
                                                    G::Axis::Horizontal,
                                                    {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}}}},
                                           GridCase{"TwoColumns",
                                                    G::Constraint::FixedColumnCount,
                                                    2,
                                                    G::Corner::UpperLeft,
                                                    G::Axis::Horizontal,
                                                    {{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}}}},
                                           GridCase{"TwoRowsColumnByColumn",
                                                    G::Constraint::FixedRowCount,
                                                    2,
                                                    G::Corner::UpperLeft,
                                                    G::Axis::Vertical,
                                                    {{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}}}},
                                           GridCase{"FromTheUpperRight",
                                                    G::Constraint::FixedColumnCount,
                                                    2,
                                                    G::Corner::UpperRight,
                                                    G::Axis::Horizontal,
                                                    {{{1, 0}, {0, 0}, {1, 1}, {0, 1}, {1, 2}}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayoutTest, GridReportsTheSizeOfItsRows) {
    auto grid = group->GameObject().AddComponent<GridLayoutGroup>();
    grid->SetCellSize({60, 50});
    grid->SetSpacing({5, 10});
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(2);
    auto fitter = group->GameObject().AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    // Both fits take the size the grid reports: 2 x 60 + 5 = 125 wide and 2 x 50 + 10 = 110 high,
    // with no padding set.
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*group);
    // Three children in two columns: two rows.
    EXPECT_NEAR(group->Rect().width, 125, 0.01f);
    EXPECT_NEAR(group->Rect().height, 110, 0.01f);
}

}  // namespace
