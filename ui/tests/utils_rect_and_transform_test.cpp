/*
 * Tests the helpers that move one edge of a stretched rect, pick the nearest item from a list and
 * look up an object by name. The fixture makes a fresh canvas for each test, and the rect tests
 * hang their rects on it. The nearest-item test moves and later destroys entries of one shared
 * list, and the name test switches parts of a small tree off, so in both the order of the checks
 * matters.
 */
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/utils/transform_extensions.h"
#include "ui/utils/rect_transform_extensions.h"
#include "widgets_test_world.h"

using namespace Engine;
using Utils::RectTransformExtensions;
using Utils::TransformExtensions;

namespace {

class RectAndTransformTest : public WidgetsTest::UiWorld {
  public:
    void SetUp() override { canvas = MakeCanvas(); }

    // Stretched over the whole canvas with insets of 10 on every side.
    Ref<RectTransform> MakeStretched() {
        auto rect = GameObject::CreateRect("Stretched", canvas->Transform())->GetComponent<RectTransform>();
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetOffsetMin({10, 10});
        // Offsets count from the anchors, so an inset at the right or top is negative. On the 1000
        // x 1000 canvas each side comes to 1000 + (-10 - 10) = 980.
        rect->SetOffsetMax({-10, -10});
        return rect;
    }

    Ref<UI::Canvas> canvas;
};

// Each case starts from a new rect, so one setter's change can't leak into the next. A setter
// takes a positive inset and must leave the other three edges alone: Left 30 gives offsetMin.x =
// 30 and a width of 1000 - 30 - 10 = 960, while Top 30 is stored negated, as offsetMax.y = -30.
TEST_F(RectAndTransformTest, InsetsMoveOneEdgeOfAStretchedRect) {
    struct Case {
        const char* name;
        std::function<void(RectTransform&)> set;
        Vector2 offsetMin;
        Vector2 offsetMax;
        Vector2 size;
    };
    const Case cases[] = {
        {"Left",
         [](RectTransform& r) { RectTransformExtensions::SetLeftOffset(r, 30); },
         {30, 10},
         {-10, -10},
         {960, 980}},
        {"Right",
         [](RectTransform& r) { RectTransformExtensions::SetRightOffset(r, 30); },
         {10, 10},
         {-30, -10},
         {960, 980}},
        {"Top",
         [](RectTransform& r) { RectTransformExtensions::SetTopOffset(r, 30); },
         {10, 10},
         {-10, -30},
         {980, 960}},
        {"Bottom",
         [](RectTransform& r) { RectTransformExtensions::SetBottomOffset(r, 30); },
         {10, 30},
         {-10, -10},
         {980, 960}},
    };
    for (const auto& c : cases) {
        auto rect = MakeStretched();
        c.set(*rect);
        EXPECT_EQ(rect->OffsetMin(), c.offsetMin) << c.name;
        EXPECT_EQ(rect->OffsetMax(), c.offsetMax) << c.name;
        EXPECT_EQ(rect->Rect().Size(), c.size) << c.name;
    }
}

TEST_F(RectAndTransformTest, ARectNotStretchedOnBothAxesIsLeftAsItIs) {
    auto topBar = MakeStretched();
    topBar->SetAnchorMin({0, 1});  // stretched across, anchored at the top
    EXPECT_TRUE(RectTransformExtensions::IsHorizontallyStretched(*topBar));
    EXPECT_FALSE(RectTransformExtensions::IsVerticalStretched(*topBar));
    // Read after the anchor change, so the comparison below covers the two setters alone.
    const Vector2 min = topBar->OffsetMin(), max = topBar->OffsetMax();
    RectTransformExtensions::SetTopOffset(*topBar, 50);
    // The horizontal axis is stretched here, yet the left inset is ignored too: a setter needs
    // both axes stretched, not just its own.
    RectTransformExtensions::SetLeftOffset(*topBar, 50);
    EXPECT_EQ(topBar->OffsetMin(), min);
    EXPECT_EQ(topBar->OffsetMax(), max);
}

TEST_F(RectAndTransformTest, TheNearestObjectWithTheLaterWinningTies) {
    auto origin = GameObject::Create("Origin");
    origin->Transform().SetPosition({0, 0, 0});
    std::vector<Ref<Engine::Transform>> items;
    for (Vector3 p : {Vector3{0, 0, 3}, Vector3{2, 0, 0}, Vector3{0, -2, 0}, Vector3{5, 5, 5}}) {
        auto item = GameObject::Create("Item");
        item->Transform().SetPosition(p);
        items.push_back(Ref<Engine::Transform>(item->Transform()));
    }
    // Distances 3, 2, 2, 8.7: the second of the two at 2.
    EXPECT_EQ(TransformExtensions::GetClosestFromTransformItems(origin->Transform(), items), items[2]);
    // Depth counts: the one at (0, 0, 3) is not nearer for lying in the plane.
    items[1]->SetPosition({0, 0.1f, 2.9f});
    // The moved item is about 2.9 away in space but 0.1 in the x-y plane. If z were dropped, item
    // 0 would win at distance 0.
    EXPECT_EQ(TransformExtensions::GetClosestFromTransformItems(origin->Transform(), items), items[2]);

    std::vector<Ref<UI::Image>> images;
    for (float x : {300.0f, 100.0f, 500.0f})
        images.push_back(MakeRect("Image", canvas, {x, 0, 10, 10})->GameObject().AddComponent<UI::Image>());
    auto near = GameObject::Create("Near");
    near->Transform().SetPosition({150, 0, 0});
    // The result is the component itself, not its transform. The expected image stands in the
    // middle of the list, so taking the first or last entry would fail.
    EXPECT_EQ(TransformExtensions::GetClosestFromComponentItems(near->Transform(), images), images[1]);

    EXPECT_THROW(TransformExtensions::GetClosestFromTransformItems(origin->Transform(),
                                                                   std::vector<Ref<Engine::Transform>>{}),
                 System::InvalidOperationException);
    Destroy(items[0]->GameObject());
    loop.RunFrame();
    // The list still holds the reference to the destroyed item, and the search throws on it
    // instead of falling back to the three live ones.
    EXPECT_THROW(TransformExtensions::GetClosestFromTransformItems(origin->Transform(), items),
                 MissingReferenceException);
}

// Three objects share the name "Label": one under the active panel, one under the inactive object
// and one directly under the root. The search starts with the root itself and compares case.
TEST_F(RectAndTransformTest, AChildObjectIsFoundByNameAmongTheActiveOnes) {
    auto root = GameObject::Create("Root");
    auto panel = GameObject::Create("Panel", root->Transform());
    auto hidden = GameObject::Create("Hidden", root->Transform());
    auto deepInHidden = GameObject::Create("Label", hidden->Transform());
    auto label = GameObject::Create("Label", panel->Transform());
    auto second = GameObject::Create("Label", root->Transform());
    hidden->SetActive(false);

    EXPECT_EQ(TransformExtensions::GetChildObject(*root, "Root"), root);
    EXPECT_EQ(TransformExtensions::GetChildObject(*root, "Label"), label);  // depth first, active only
    EXPECT_FALSE(TransformExtensions::GetChildObject(*root, "label"));
    EXPECT_FALSE(TransformExtensions::GetChildObject(*root, "Hidden"));
    panel->SetActive(false);
    // With the panel off, its label drops out although its own active flag was never changed, and
    // the search goes on to the root's direct child.
    EXPECT_EQ(TransformExtensions::GetChildObject(*root, "Label"), second);
    (void)deepInHidden;
}

}  // namespace
