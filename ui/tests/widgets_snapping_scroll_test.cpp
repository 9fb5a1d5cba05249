#include <gmock/gmock.h>

#include <vector>

#include "engine/ui/event_trigger.h"
#include "foundation/utils/transform_extensions.h"
#include "ui/widgets/snapping_scroll.h"
#include "widgets_test_world.h"

using namespace Engine;
using namespace Engine::UI;
using ::UI::Widgets::SnappingScroll;

namespace {

// A strip view of 350 x 100 at screen (100, 400), five slots of 70, over a content of ten items of
// 70 x 100 (item i centred at content x 35 + 70 i). Snapping item i puts its centre at the middle
// slot's centre, 175 from the view's left, so the content goes to x = 140 - 70 i.
class SnappingScrollTest : public WidgetsTest::UiWorld {
  public:
    void SetUp() override {
        canvas = MakeCanvas();
        auto view = MakeRect("Strip", canvas, {100, 400, 350, 100});
        view->GameObject().AddComponent<Image>();
        scroll = view->GameObject().AddComponent<SnappingScroll>();
        scroll->SetInertia(false);
        content = MakeRect("Content", view, {0, 0, 700, 100});
        scroll->SetContent(content);
        for (int i = 0; i < 10; ++i)
            items.push_back(MakeCentredRect("Item" + std::to_string(i), content, {70.0f * i, 0, 70, 100}));
        focus = MakeCentredRect("Focus", view, {140, 0, 70, 100});
        loop.RunFrame();
    }

    float ContentX() const { return content->AnchoredPosition().x; }
    static float SnappedX(int item) { return 140 - 70.0f * item; }

    Ref<Canvas> canvas;
    Ref<SnappingScroll> scroll;
    Ref<RectTransform> content;
    Ref<RectTransform> focus;
    std::vector<Ref<RectTransform>> items;
};

TEST_F(SnappingScrollTest, DefaultsPutTheTargetInTheMiddleOfFiveSlotsOfSeventy) {
    EXPECT_EQ(scroll->Offset, 70);
    EXPECT_EQ(scroll->Edge, 5);
    EXPECT_FLOAT_EQ(scroll->AnimationTime, 0.25f);
    EXPECT_EQ(scroll->VisibleItems, 5);
    for (int item : {0, 3, 9}) {
        scroll->SnapTo(items[item], false);
        EXPECT_NEAR(ContentX(), SnappedX(item), 1e-3f) << item;
        EXPECT_NEAR(items[item]->Position().x, 100 + 175, 1e-3f) << item;
    }
    // An even count halves down: four slots put the target in the middle of the third.
    scroll->VisibleItems = 4;
    scroll->SnapTo(items[3], false);
    EXPECT_NEAR(items[3]->Position().x, 100 + 175, 1e-3f);
}

TEST_F(SnappingScrollTest, AfterADragTheNearestItemGlidesToTheMiddleSlotInTheAnimationTime) {
    // What a strip's owner does at the end of a drag.
    auto trigger = scroll->GameObject().AddComponent<EventTrigger>();
    int released = 0;
    trigger->On(EventTriggerType::EndDrag).AddListener([this, &released](PointerEventData&) {
        ++released;
        auto nearest = Utils::TransformExtensions::GetClosestFromTransformItems(*focus, items);
        scroll->SnapTo(nearest, true);
    });

    ui.Drag(scroll, {0, 0}, {-180, 0}, 9);
    ASSERT_EQ(released, 1);
    // The finger moved the content by -180: item 5 (30 away) is nearest the middle slot, so the
    // content glides on to -210 at 30 / 0.25 s = 120 units a second; the release frame took the
    // first step.
    ASSERT_TRUE(scroll->TargetPosition().has_value());
    EXPECT_NEAR(scroll->TargetPosition()->x, SnappedX(5), 1e-3f);
    EXPECT_NEAR(ContentX(), -180 - 2, 1e-3f);
    loop.RunFrames(13);
    EXPECT_NEAR(ContentX(), SnappedX(5) + 2, 1e-3f);
    loop.RunFrame();  // 15 frames: 0.25 s
    EXPECT_NEAR(ContentX(), SnappedX(5), 1e-3f);
    EXPECT_TRUE(scroll->TargetPosition().has_value());
    loop.RunFrame();
    EXPECT_FALSE(scroll->TargetPosition().has_value());
    loop.RunFrames(10);
    EXPECT_NEAR(ContentX(), SnappedX(5), 1e-3f);
    EXPECT_EQ(content->AnchoredPosition().y, 0);
}

TEST_F(SnappingScrollTest, AnAnimatedSnapOntoTheItemInPlaceEndsInOneFrame) {
    scroll->SnapTo(items[2], false);
    scroll->SnapTo(items[2], true);
    EXPECT_TRUE(scroll->TargetPosition().has_value());
    loop.RunFrame();
    EXPECT_FALSE(scroll->TargetPosition().has_value());
    EXPECT_NEAR(ContentX(), SnappedX(2), 1e-3f);
}

TEST_F(SnappingScrollTest, AJumpCallsOffARunningGlide) {
    scroll->SnapTo(items[6], true);
    loop.RunFrames(3);
    scroll->SnapTo(items[3], false);
    EXPECT_FALSE(scroll->TargetPosition().has_value());
    loop.RunFrames(20);
    EXPECT_NEAR(ContentX(), SnappedX(3), 1e-3f);
}

TEST_F(SnappingScrollTest, DragsMoveTheContentSidewaysBySensitivityWithoutLimits) {
    scroll->SetMovementType(ScrollRect::MovementType::Unrestricted);
    scroll->SetScrollSensitivity(2);
    ui.Drag(scroll, {0, 0}, {150, 40}, 5);
    EXPECT_NEAR(ContentX(), 300, 1e-3f);  // far past the strip's start
    EXPECT_EQ(content->AnchoredPosition().y, 0);
}

TEST_F(SnappingScrollTest, CopiesGetStreamsOfTheirOwn) {
    std::vector<std::string> swapped;
    scroll->OnSwapFirst().Subscribe([&swapped](const Ref<Transform>& t) { swapped.push_back(t->Name()); });
    auto copy = Instantiate(scroll->GameObject(), &canvas->Transform());
    auto copied = copy->GetComponent<SnappingScroll>();
    ASSERT_TRUE(copied);
    EXPECT_NE(&copied->OnSwapFirst(), &scroll->OnSwapFirst());
    EXPECT_EQ(copied->Offset, scroll->Offset);
    EXPECT_TRUE(swapped.empty());
}

}  // namespace
