// The endless strip: recycling item views across its ends without changing the picture, with
// glides and drags through the event system.
#include <gmock/gmock.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/time.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/layout_group.h"
#include "foundation/utils/transform_extensions.h"
#include "ui/widgets/bound_infinity_scroll_rect_panel.h"
#include "ui/widgets/infinity_scroll.h"
#include "widgets_test_world.h"

using namespace Engine;
using namespace Engine::UI;
using ::testing::ElementsAre;
using ::UI::Widgets::BoundInfinityScrollRectPanel;
using ::UI::Widgets::InfinityScroll;

namespace {

std::vector<std::string> ChildNames(const Transform& parent) {
    std::vector<std::string> names;
    for (const auto& child : parent.Children()) names.push_back(child->Name());
    return names;
}

// A view of `viewWidth` x 100 at screen (100, 400) over a strip of ten items "0" … "9", 70 wide,
// laid out left to right by a layout group, so the strip is 700 wide; the content's anchored x
// is the strip's offset from the view's left edge.
class InfinityScrollTest : public WidgetsTest::UiWorld {
  public:
    void Build(float viewWidth, float startX) {
        canvas = MakeCanvas();
        view = MakeRect("Strip", canvas, {100, 400, viewWidth, 100});
        view->GameObject().AddComponent<Image>();
        // Put together inactive, as a template is, so that the creation step sees the whole strip.
        view->GameObject().SetActive(false);
        scroll = view->GameObject().AddComponent<InfinityScroll>();
        scroll->SetInertia(false);
        scroll->SetMovementType(ScrollRect::MovementType::Unrestricted);
        content = MakeRect("Content", view, {startX, 0, 700, 100});
        auto layout = content->GameObject().AddComponent<HorizontalLayoutGroup>();
        layout->SetChildControlWidth(false);
        layout->SetChildControlHeight(false);
        layout->SetChildForceExpandWidth(false);
        layout->SetChildForceExpandHeight(false);
        for (int i = 0; i < 10; ++i)
            items.push_back(MakeCentredRect(std::to_string(i), content, {0, 0, 70, 100}));
        scroll->SetContent(content);
        scroll->OnSwapFirst().Subscribe(
            [this](const Ref<Transform>& t) { swappedFirst.push_back(t->Name()); });
        scroll->OnSwapLast().Subscribe([this](const Ref<Transform>& t) { swappedLast.push_back(t->Name()); });
        view->GameObject().SetActive(true);
        Canvas::ForceUpdateCanvases();
    }

    float ContentX() const { return content->AnchoredPosition().x; }
    void SetContentX(float x) { content->SetAnchoredPosition({x, 0}); }

    // Which item shows where: the screen x of each item's left edge inside the view, laid out.
    // Recycling keeps every view that shows where it is and fills the gap past the end.
    std::map<int, std::string> Picture() const {
        Canvas::ForceUpdateCanvases();
        std::map<int, std::string> shown;
        const float viewRight = 100 + view->Rect().width;
        for (const auto& item : items) {
            const float left = item->GetWorldCorners()[0].x;
            if (left + 70 > 100 && left < viewRight)
                shown[static_cast<int>(std::lround(left))] = item->Name();
        }
        return shown;
    }

    Ref<Canvas> canvas;
    Ref<RectTransform> view;
    Ref<InfinityScroll> scroll;
    Ref<RectTransform> content;
    std::vector<Ref<RectTransform>> items;
    std::vector<std::string> swappedFirst, swappedLast;
};

// Every view shown before is shown at the same place, and the view is covered without a gap.
::testing::AssertionResult KeepsThePicture(const std::map<int, std::string>& before,
                                           const std::map<int, std::string>& after, float viewWidth) {
    for (const auto& [x, name] : before) {
        auto found = after.find(x);
        if (found == after.end() || found->second != name)
            return ::testing::AssertionFailure() << name << " moved from " << x;
    }
    int covered = 100;
    for (const auto& [x, name] : after) {
        if (x > covered) return ::testing::AssertionFailure() << "a gap before " << name;
        covered = x + 70;
    }
    if (covered < 100 + viewWidth) return ::testing::AssertionFailure() << "a gap at the right";
    return ::testing::AssertionSuccess();
}

TEST_F(InfinityScrollTest, ALeftEndInViewMovesTheLastViewsToTheFrontWithoutChangingThePicture) {
    Build(350, -100);
    ASSERT_TRUE(swappedLast.empty());
    // Dragged 2.5 slots past the edge: three views move, the last child first.
    SetContentX(scroll->Edge + 2.5f * scroll->Offset);
    const auto before = Picture();
    EXPECT_TRUE(scroll->ProcessEdges());
    EXPECT_THAT(swappedLast, ElementsAre("9", "8", "7"));
    EXPECT_TRUE(swappedFirst.empty());
    EXPECT_FLOAT_EQ(ContentX(), scroll->Edge - 0.5f * scroll->Offset);
    EXPECT_THAT(ChildNames(*content), ElementsAre("7", "8", "9", "0", "1", "2", "3", "4", "5", "6"));
    EXPECT_TRUE(KeepsThePicture(before, Picture(), 350));
    EXPECT_EQ(content->AnchoredPosition().y, 0);
}

TEST_F(InfinityScrollTest, TheEdgesCountWhenReachedExactly) {
    Build(350, -100);
    SetContentX(scroll->Edge);
    EXPECT_TRUE(scroll->ProcessEdges());
    EXPECT_THAT(swappedLast, ElementsAre("9"));
    EXPECT_FLOAT_EQ(ContentX(), scroll->Edge - scroll->Offset);

    // The right end: 700 - 350 + x < -5 first holds beyond x = -355.
    SetContentX(-355);
    EXPECT_FALSE(scroll->ProcessEdges());
    SetContentX(-355.5f);
    const auto before = Picture();
    EXPECT_TRUE(scroll->ProcessEdges());
    EXPECT_THAT(swappedFirst, ElementsAre("9"));
    EXPECT_FLOAT_EQ(ContentX(), -355.5f + 70);
    EXPECT_TRUE(KeepsThePicture(before, Picture(), 350));
}

TEST_F(InfinityScrollTest, OneCallServesOneEndAndTheNextFrameTheOther) {
    // A view nearly as wide as the strip, so a move at the left brings the right end close.
    Build(680, -20);
    ASSERT_TRUE(swappedFirst.empty() && swappedLast.empty());
    SetContentX(10);
    EXPECT_TRUE(scroll->ProcessEdges());
    EXPECT_THAT(swappedLast, ElementsAre("9"));
    EXPECT_TRUE(swappedFirst.empty()) << "the right end waits although 700 - 680 - 60 < -5";
    EXPECT_FLOAT_EQ(ContentX(), -60);
    loop.RunFrame();
    EXPECT_THAT(swappedFirst, ElementsAre("9"));
    EXPECT_FLOAT_EQ(ContentX(), 10);
}

TEST_F(InfinityScrollTest, AStripWithoutASlotWidthMovesNothingRatherThanLoopingForever) {
    Build(350, -100);
    for (float offset : {0.0f, -70.0f}) {
        scroll->Offset = offset;
        SetContentX(40);
        EXPECT_FALSE(scroll->ProcessEdges()) << offset;
        SetContentX(-1000);
        EXPECT_FALSE(scroll->ProcessEdges()) << offset;
    }
    EXPECT_TRUE(swappedFirst.empty() && swappedLast.empty());
}

TEST_F(InfinityScrollTest, CreationRecyclesAStripPlacedPastItsEnd) {
    Build(350, 40);
    EXPECT_THAT(swappedLast, ElementsAre("9"));
    EXPECT_FLOAT_EQ(ContentX(), -30);
}

TEST_F(InfinityScrollTest, AGlideGoesOnToTheSameItemAcrossMoves) {
    Build(350, -100);
    // Item 0 to the middle slot (175 from the view's left) needs x = 140: past the left edge, so
    // views move while the content glides there.
    scroll->SnapTo(items[0], true);
    ASSERT_TRUE(scroll->TargetPosition().has_value());
    const float remaining = scroll->TargetPosition()->x - ContentX();
    EXPECT_FLOAT_EQ(remaining, 240);
    for (int frame = 0; frame < 20; ++frame) {
        const float before = scroll->TargetPosition() ? scroll->TargetPosition()->x - ContentX() : 0;
        const auto moves = swappedLast.size();
        loop.RunFrame();
        if (swappedLast.size() != moves && scroll->TargetPosition()) {
            // A move shifts content and target together: only the frame's step is gone.
            EXPECT_NEAR(scroll->TargetPosition()->x - ContentX(),
                        before - 240 / scroll->AnimationTime * Time::DeltaTime(), 1e-2f);
        }
    }
    EXPECT_FALSE(scroll->TargetPosition().has_value());
    EXPECT_THAT(swappedLast, ElementsAre("9", "8"));
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(items[0]->Position().x, 100 + 175, 1e-2f);
}

TEST_F(InfinityScrollTest, AnAnimatedSnapPastTheEndIsRecycledAtOnce) {
    Build(350, -100);
    scroll->SnapTo(items[9], false);  // x = 140 - 630 = -490: past the right end
    EXPECT_THAT(swappedFirst, ElementsAre("0", "1"));
    EXPECT_FLOAT_EQ(ContentX(), -490 + 140);
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(items[9]->Position().x, 100 + 175, 1e-2f);
}

TEST_F(InfinityScrollTest, ViewsMovedDuringADragDoNotReadAsVelocity) {
    Build(350, -100);
    scroll->SetInertia(true);
    // 30 units a frame to the right: four views come round while the finger moves.
    ui.Drag(scroll, {-150, 0}, {180, 0}, 11);
    ASSERT_EQ(swappedLast.size(), 4u);
    // The glide after the release carries the finger's speed (1800 a second, the velocity
    // catching up over the drag's frames), not the -70 jumps of the moves.
    EXPECT_GT(scroll->Velocity().x, 1200);
    EXPECT_LT(scroll->Velocity().x, 1800);
    const float released = ContentX();
    loop.RunFrame();
    EXPECT_GT(ContentX(), released) << "it glides on to the right";
}

TEST_F(InfinityScrollTest, ADragRoundTheStripWrapsAndTheReleaseSnapsToTheNearestItem) {
    Build(350, -100);
    auto focus = MakeCentredRect("Focus", view, {140, 0, 70, 100});
    auto panelContent = MakeRect("Names", canvas, {100, 200, 700, 40});
    for (int i = 0; i < 10; ++i) MakeRect("name " + std::to_string(i), panelContent, {70.0f * i, 0, 70, 40});
    panelContent->GameObject().AddComponent<BoundInfinityScrollRectPanel>(panelContent,
                                                                          Ref<InfinityScroll>(scroll));
    // What a strip's owner does at the end of a drag.
    auto trigger = scroll->GameObject().AddComponent<EventTrigger>();
    trigger->On(EventTriggerType::EndDrag).AddListener([&](PointerEventData&) {
        scroll->SnapTo(Utils::TransformExtensions::GetClosestFromTransformItems(*focus, items), true);
    });

    // A swipe to the right by 330 over 11 frames: the strip's start comes into view again and
    // again, and the views wrap round one by one, from -100 to 230 - 4 x 70.
    ui.Drag(scroll, {-150, 0}, {180, 0}, 11);
    EXPECT_THAT(swappedLast, ElementsAre("9", "8", "7", "6"));
    EXPECT_NEAR(ContentX(), -50, 2) << "the release frame takes the glide's first step";
    EXPECT_TRUE(swappedFirst.empty());
    EXPECT_LT(ContentX(), scroll->Edge);
    EXPECT_GE(content->Rect().width - view->Rect().width + ContentX(), -scroll->Edge);
    // The companion names follow the strip's order.
    std::vector<std::string> mirrored;
    for (const auto& name : ChildNames(*panelContent)) mirrored.push_back(name.substr(5));
    EXPECT_EQ(mirrored, ChildNames(*content));

    loop.RunFor(0.5);
    EXPECT_FALSE(scroll->TargetPosition().has_value());
    Canvas::ForceUpdateCanvases();
    // "9" was nearest the middle slot (its centre at 195 from the view's left, 20 past it).
    EXPECT_NEAR(items[9]->Position().x, 100 + 175, 1e-2f);
    EXPECT_THAT(ChildNames(*content), ElementsAre("6", "7", "8", "9", "0", "1", "2", "3", "4", "5"));
}

}  // namespace
