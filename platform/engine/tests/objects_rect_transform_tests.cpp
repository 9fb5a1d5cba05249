/*
 * Checks how a RectTransform turns anchors, pivot, anchored position and size delta into a rect, a
 * local position and world corners. Most tests lay out children on an 800 by 600 canvas built in
 * SetUp, with layouts taken from one shared table. That table drives the forward computation and
 * the way back through the offset setters. The later tests change the parent, the pivot or the
 * position and check which values stay and which are computed anew.
 */
#include <gmock/gmock.h>

#include "math_test_support.h"
#include "objects_test_support.h"

using namespace Engine;
using namespace ObjectsTest;
using MathTest::Near;
using ::testing::ElementsAre;

namespace {

struct Layout {
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
};

// Sets all five inputs of the layout, so the result does not depend on the defaults of a new
// RectTransform.
void Apply(RectTransform& rect, const Layout& l) {
    rect.SetAnchorMin(l.anchorMin);
    rect.SetAnchorMax(l.anchorMax);
    rect.SetPivot(l.pivot);
    rect.SetSizeDelta(l.sizeDelta);
    rect.SetAnchoredPosition(l.anchoredPosition);
}

class RectTransformTest : public LoopTest {
  protected:
    void SetUp() override {
        canvas = Make("Canvas");
        canvasRect = canvas->AddComponent<RectTransform>();
        // The pivot stays in the middle, so the canvas spans -400 to 400 and -300 to 300. The
        // expected positions of its children build on these edges.
        canvasRect->SetSizeDelta({800, 600});
    }

    // Lays out a new child under the given parent, or under the canvas when there is none.
    Ref<RectTransform> Child(const Layout& layout, Transform* parent = nullptr) {
        auto object = GameObject::CreateRect("child", parent ? *parent : *canvasRect);
        auto rect = object->GetComponent<RectTransform>();
        Apply(*rect, layout);
        return rect;
    }

    Ref<GameObject> canvas;
    Ref<RectTransform> canvasRect;
};

// Size is the anchor span times the parent's size plus sizeDelta, and the rect starts at minus
// pivot times size. For "stretched with margins" that is 800 - 20 = 780 wide, starting at -390.
// The offsets are measured from the anchors: for "top bar" the lower one is -5 - 80 = -85. Later
// tests pick rows by index, so new rows belong at the end.
const struct RectCase {
    const char* name;
    Layout layout;
    Rect rect;
    Vector2 localPosition;
    Vector2 offsetMin, offsetMax;
} kRectCases[] = {
    {"centred",
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}},
     {-50, -25, 100, 50},
     {10, 20},
     {-40, -5},
     {60, 45}},
    {"stretched with margins",
     {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}},
     {-390, -280, 780, 560},
     {0, 0},
     {10, 20},
     {-10, -20}},
    {"bottom-left corner",
     {{0, 0}, {0, 0}, {0, 0}, {5, 5}, {100, 100}},
     {0, 0, 100, 100},
     {-395, -295},
     {5, 5},
     {105, 105}},
    {"top-right corner",
     {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}},
     {-50, -50, 50, 50},
     {390, 290},
     {-60, -60},
     {-10, -10}},
    {"top bar",
     {{0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 80}},
     {-400, -80, 800, 80},
     {0, 295},
     {0, -85},
     {0, -5}},
};

}  // namespace

TEST_F(RectTransformTest, AnchorsPivotAndSizeGiveRectPositionAndCorners) {
    for (const auto& c : kRectCases) {
        SCOPED_TRACE(c.name);
        auto rect = Child(c.layout);
        EXPECT_EQ(rect->Rect(), c.rect);
        EXPECT_TRUE(Near(static_cast<Vector2>(rect->LocalPosition()), c.localPosition));
        EXPECT_TRUE(Near(rect->OffsetMin(), c.offsetMin));
        EXPECT_TRUE(Near(rect->OffsetMax(), c.offsetMax));
        auto corners = rect->GetWorldCorners();
        // The canvas sits unscaled at the origin, so world corners are the local position plus the
        // rect's corners. They run bottom-left, top-left, top-right, bottom-right.
        const Vector2 origin = c.localPosition;
        EXPECT_TRUE(Near(corners[0], Vector3(origin + c.rect.Min())));
        EXPECT_TRUE(Near(corners[1], Vector3(origin + Vector2{c.rect.XMin(), c.rect.YMax()})));
        EXPECT_TRUE(Near(corners[2], Vector3(origin + c.rect.Max())));
        EXPECT_TRUE(Near(corners[3], Vector3(origin + Vector2{c.rect.XMax(), c.rect.YMin()})));
        Engine::DestroyImmediate(rect->GameObject());
    }
}

TEST_F(RectTransformTest, OffsetsRoundTripThroughTheirSetters) {
    for (const auto& c : kRectCases) {
        SCOPED_TRACE(c.name);
        // Position and size start at zero and must come back from the two offsets alone. For "top
        // bar" the height is -5 - (-85) = 80, and with the pivot at the top the position is -85 +
        // 80 = -5.
        auto rect = Child({c.layout.anchorMin, c.layout.anchorMax, c.layout.pivot, {}, {}});
        rect->SetOffsetMin(c.offsetMin);
        rect->SetOffsetMax(c.offsetMax);
        EXPECT_TRUE(Near(rect->AnchoredPosition(), c.layout.anchoredPosition));
        EXPECT_TRUE(Near(rect->SizeDelta(), c.layout.sizeDelta));
        Engine::DestroyImmediate(rect->GameObject());
    }
}

TEST_F(RectTransformTest, WorldCornersOfNestedRectsWithScale) {
    canvasRect->SetLocalScale({0.5f, 0.5f, 1});
    canvasRect->SetLocalPosition({100, 0, 0});
    auto panel = Child(kRectCases[2].layout);  // bottom-left corner, 100x100
    auto inner = Child({{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}}, panel.Get());
    inner->SetLocalScale({2, 2, 1});

    auto panelCorners = panel->GetWorldCorners();
    // The panel's corner lies at (-395, -295) on the canvas; halved and shifted by 100 in x it
    // becomes (-97.5, -147.5).
    EXPECT_TRUE(Near(panelCorners[0], {-97.5f, -147.5f, 0}));
    EXPECT_TRUE(Near(panelCorners[2], {-47.5f, -97.5f, 0}));
    // The inner rect is 80x80 around the panel's centre, doubled by its own scale.
    auto innerCorners = inner->GetWorldCorners();
    // The panel's centre is at (-345, -245) on the canvas and the inner rect reaches 80 to each
    // side, so its corner is (-425, -325) before the canvas's scale and shift.
    EXPECT_TRUE(Near(innerCorners[0], {-112.5f, -162.5f, 0}));
    EXPECT_TRUE(Near(innerCorners[2], {-32.5f, -82.5f, 0}));

    // Measured in the canvas's own space, so the canvas's scale and position drop out.
    const Bounds bounds = RectTransformUtility::CalculateRelativeRectTransformBounds(*canvasRect, *panel);
    EXPECT_TRUE(Near(bounds.Center(), {-345, -245, 0}));
    EXPECT_TRUE(Near(bounds.Size(), {160, 160, 0}));  // the scaled inner rect sticks out
    const Rect inPanel = RectTransformUtility::RectInSpace(*inner, *panel);
    // The panel's centre is (50, 50) from its pivot, and 50 - 80 = -30.
    EXPECT_EQ(inPanel, (Rect{-30, -30, 160, 160}));
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsAndParentEdges) {
    auto stretched = Child(kRectCases[1].layout);
    stretched->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
    EXPECT_FLOAT_EQ(stretched->Width(), 500);
    // The anchors keep spanning the canvas, so the size delta makes up the difference: 500 - 800 =
    // -300.
    EXPECT_FLOAT_EQ(stretched->SizeDelta().x, -300);
    EXPECT_EQ(stretched->AnchorMin(), (Vector2{0, 0}));

    auto centred = Child(kRectCases[0].layout);
    centred->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 70);
    EXPECT_EQ(centred->Rect(), (Rect{-50, -35, 100, 70}));

    auto edge = Child(kRectCases[0].layout);
    // The inset also moves the anchor to the named edge, whatever the anchors were before.
    edge->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 40);
    EXPECT_EQ(edge->AnchorMax().y, 1.0f);
    // The top edge sits 10 below the canvas's top at y = 300.
    EXPECT_FLOAT_EQ(edge->LocalPosition().y + edge->Rect().YMax(), 290);
    EXPECT_FLOAT_EQ(edge->Height(), 40);
}

TEST_F(RectTransformTest, ChildrenFollowTheParentsRect) {
    auto stretched = Child(kRectCases[1].layout);
    auto corner = Child(kRectCases[3].layout);
    auto centred = Child(kRectCases[0].layout);
    Record(stretched->GameObject(), "stretched");
    Record(centred->GameObject(), "centred");
    Take();

    canvasRect->SetSizeDelta({1000, 600});
    // The stretched width follows the canvas, 1000 - 20. The corner rect keeps its distance to the
    // right edge, 500 - 10 = 490, and the centred one does not move at all.
    EXPECT_FLOAT_EQ(stretched->Width(), 980);
    EXPECT_TRUE(Near(static_cast<Vector2>(corner->LocalPosition()), {490, 290}));
    EXPECT_TRUE(Near(static_cast<Vector2>(centred->LocalPosition()), {10, 20}));
    // Only a rect whose own size changed is told; corner carries no recorder, so this says nothing
    // about rects that merely move.
    EXPECT_THAT(Take(), ElementsAre("stretched.RectChanged"));

    // Moving the pivot keeps the anchored position and moves the rect.
    centred->SetPivot({0, 0});
    EXPECT_EQ(centred->Rect(), (Rect{0, 0, 100, 50}));
    EXPECT_TRUE(Near(centred->AnchoredPosition(), {10, 20}));

    // The local position written directly becomes the anchored position.
    corner->SetLocalPosition({450, 250, 7});
    // The anchor is the canvas's top-right corner at (500, 300), which gives (450 - 500, 250 -
    // 300). The z value passes through unchanged.
    EXPECT_TRUE(Near(corner->AnchoredPosition(), {-50, -50}));
    EXPECT_EQ(corner->AnchoredPosition3D().z, 7.0f);
}

TEST_F(RectTransformTest, ReplacingTheTransformKeepsPlacementAndHierarchy) {
    auto plain = Make("plain");
    plain->Transform().SetLocalPosition({3, 4, 5});
    auto child = Make("child", &plain->Transform());
    // An object has exactly one transform, so adding a RectTransform replaces the plain one. The
    // new one must take over its position and children, and a further transform of either kind is
    // refused.
    auto rect = plain->AddComponent<RectTransform>();
    EXPECT_EQ(&plain->Transform(), rect.Get());
    EXPECT_TRUE(Near(rect->LocalPosition(), {3, 4, 5}));
    EXPECT_TRUE(Near(rect->AnchoredPosition(), {3, 4}));
    EXPECT_EQ(&child->Transform().Parent()->GameObject(), plain.Get());
    EXPECT_EQ(plain->GetComponents<Transform>().size(), 1u);
    EXPECT_THROW(plain->AddComponent<RectTransform>(), System::InvalidOperationException);
    EXPECT_THROW(plain->AddComponent<Transform>(), System::InvalidOperationException);
}

TEST_F(RectTransformTest, ReparentingLaysOutUnderTheNewParent) {
    auto other = Make("Other");
    auto otherRect = other->AddComponent<RectTransform>();
    otherRect->SetSizeDelta({200, 100});
    auto stretched = Child(kRectCases[1].layout);
    stretched->SetParent(otherRect, false);
    // Without keeping the world position the layout inputs stay and the rect is computed anew: 200
    // - 20 = 180 by 100 - 40 = 60.
    EXPECT_EQ(stretched->Rect(), (Rect{-90, -30, 180, 60}));

    // Keeping the world position turns it into a new anchored position.
    otherRect->SetLocalPosition({50, 0, 0});
    stretched->SetParent(canvasRect, true);
    EXPECT_TRUE(Near(stretched->AnchoredPosition(), {50, 0}));
    // Only the position is kept in the world; the width follows the canvas again, 800 - 20.
    EXPECT_FLOAT_EQ(stretched->Width(), 780);
}
