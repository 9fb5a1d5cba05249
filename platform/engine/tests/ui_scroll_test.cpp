#include <gmock/gmock.h>

#include <cmath>
#include <vector>

#include "engine/testing/ui_world.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

// A vertical scroll view of 400 x 400 at (100, 100) with a content of 400 x 1200 whose top starts
// at the view's top (the content's anchored y is -800 there, and 0 when scrolled to its end).
class ScrollTest : public UiTest::UiWorld {
  public:
    void SetUp() override {
        canvas = MakeCanvas("Canvas");
        auto view = MakeImage("ScrollView", canvas, {100, 100, 400, 400});
        view->GameObject().AddComponent<RectMask2D>();
        scroll = view->GameObject().AddComponent<ScrollRect>();
        content = MakeRect("Content", view, {0, -800, 400, 1200});
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
        loop.RunFrame();
    }

    float ContentY() const { return content->AnchoredPosition().y; }
    // Drags the finger from the view's centre by `dy` over `frames` frames (30 px a frame or so).
    void DragBy(float dy, int frames) { ui.Drag(scroll, {0, 0}, {0, dy}, frames); }

    Ref<Canvas> canvas;
    Ref<ScrollRect> scroll;
    Ref<RectTransform> content;
};

TEST_F(ScrollTest, ContentFollowsTheFingerFromWhereTheDragBegan) {
    scroll->SetInertia(false);
    DragBy(300, 10);
    // The drag begins after the first 30 px, the content follows the remaining 270.
    EXPECT_NEAR(ContentY(), -800 + 270, 0.01f);
    loop.RunFrames(30);
    EXPECT_NEAR(ContentY(), -530, 0.01f);
    EXPECT_EQ(scroll->Velocity(), Vector2::Zero());
}

TEST_F(ScrollTest, ReleasedContentGlidesOnAndSlowsDown) {
    DragBy(300, 10);
    const float released = ContentY();
    const float speed = scroll->Velocity().y;
    ASSERT_GT(speed, 0);
    std::vector<float> speeds;
    for (int i = 0; i < 20; ++i) {
        loop.RunFrame();
        speeds.push_back(scroll->Velocity().y);
    }
    EXPECT_GT(ContentY(), released);
    for (std::size_t i = 1; i < speeds.size(); ++i) EXPECT_LT(speeds[i], speeds[i - 1]);
    loop.RunFor(10);
    EXPECT_EQ(scroll->Velocity().y, 0);
    const float rest = ContentY();
    loop.RunFrames(5);
    EXPECT_EQ(ContentY(), rest);
}

TEST_F(ScrollTest, DecelerationRateIsTheVelocityLeftAfterOneSecond) {
    scroll->SetMovementType(ScrollRect::MovementType::Unrestricted);
    scroll->SetVelocity({0, 1000});
    loop.RunFor(1);
    EXPECT_NEAR(scroll->Velocity().y, 1000 * 0.135f, 0.5f);
    // Moved by about the integral of the decaying speed, 1000 (1 - 0.135) / -ln 0.135 = 432 (the
    // frame-wise sum falls a little short of it).
    EXPECT_NEAR(ContentY() + 800, 1000 * (1 - 0.135f) / -std::log(0.135f), 10);
}

struct EdgeCase {
    const char* name;
    ScrollRect::MovementType type;
};

class ScrollEdgeTest : public ScrollTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(ScrollEdgeTest, DragPastTheStart) {
    scroll->SetMovementType(GetParam().type);
    scroll->SetInertia(false);
    DragBy(-200, 5);
    const float afterDrag = ContentY();
    loop.RunFor(1);
    const float later = ContentY();
    switch (GetParam().type) {
        case ScrollRect::MovementType::Clamped:
            EXPECT_NEAR(afterDrag, -800, 0.01f);
            EXPECT_NEAR(later, -800, 0.01f);
            break;
        case ScrollRect::MovementType::Elastic:
            // Stretched less than the finger moved, then back at the edge.
            EXPECT_LT(afterDrag, -800);
            EXPECT_GT(afterDrag, -800 - 160);
            EXPECT_NEAR(later, -800, 0.1f);
            EXPECT_EQ(scroll->Velocity(), Vector2::Zero());
            break;
        case ScrollRect::MovementType::Unrestricted:
            EXPECT_NEAR(afterDrag, -800 - 160, 0.01f);
            EXPECT_NEAR(later, -960, 0.01f);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ScrollEdgeTest,
                         ::testing::Values(EdgeCase{"Clamped", ScrollRect::MovementType::Clamped},
                                           EdgeCase{"Elastic", ScrollRect::MovementType::Elastic},
                                           EdgeCase{"Unrestricted", ScrollRect::MovementType::Unrestricted}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollTest, ElasticContentSpringsBackFromAFlingPastTheEnd) {
    content->SetAnchoredPosition({0, -50});
    loop.RunFrame();
    DragBy(300, 5);
    float furthest = ContentY();
    for (int i = 0; i < 120; ++i) {
        loop.RunFrame();
        furthest = std::max(furthest, ContentY());
    }
    EXPECT_GT(furthest, 0);
    EXPECT_NEAR(ContentY(), 0, 0.1f);
}

TEST_F(ScrollTest, NormalizedPositionRunsFromTheStartToTheEnd) {
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(ContentY(), 0, 0.01f);
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(ContentY(), -200, 0.01f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.25f, 1e-5f);

    std::vector<float> reported;
    scroll->OnValueChanged().AddListener([&reported](Vector2 p) { reported.push_back(p.y); });
    loop.RunFrame();
    EXPECT_THAT(reported, ::testing::ElementsAre(::testing::FloatNear(0.25f, 1e-5f)));
}

TEST_F(ScrollTest, MouseWheelScrollsBySensitivity) {
    scroll->SetVerticalNormalizedPosition(0.5f);
    scroll->SetScrollSensitivity(50);
    script->MouseMove({300, 300}).NextFrame().Scroll({0, 1});
    ui.Flush();
    // Turning the wheel up shows what is above: the content moves down.
    EXPECT_NEAR(ContentY(), -450, 0.01f);
}

TEST_F(ScrollTest, AButtonInsideTapsButADragScrollsInstead) {
    int clicks = 0;
    auto button = MakeButton("Item", content, {0, 1000, 400, 200});
    button->OnClick().AddListener([&clicks] { ++clicks; });
    ui.Tap(button);
    EXPECT_EQ(clicks, 1);
    scroll->SetInertia(false);
    ui.Drag(button, {0, 0}, {0, 150}, 5);
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(ContentY(), -800 + 120, 0.01f);
}

TEST_F(ScrollTest, ItemsOutsideTheViewportTakeNoTaps) {
    int clicks = 0;
    // Just below the view's bottom edge on the screen (content y 700..800 is screen y 0..100).
    auto hidden = MakeButton("Hidden", content, {0, 700, 400, 100});
    hidden->OnClick().AddListener([&clicks] { ++clicks; });
    ui.Tap(hidden);
    EXPECT_EQ(clicks, 0);
    scroll->SetVerticalNormalizedPosition(0.5f);
    ui.Tap(hidden);
    EXPECT_EQ(clicks, 1);
}

// A scroll view that moves its content sideways by the finger's movement times the sensitivity,
// with no limits, instead of the scroll view's own dragging.
class SidewaysScroll final : public Cloneable<SidewaysScroll, ScrollRect> {
  public:
    void OnDrag(PointerEventData& e) override {
        auto c = Content();
        c->SetAnchoredPosition(
            {c->AnchoredPosition().x + e.delta.x * ScrollSensitivity(), c->AnchoredPosition().y});
    }
};

TEST_F(ScrollTest, ADerivedScrollViewReplacesTheDragHandling) {
    auto view = MakeImage("Strip", canvas, {100, 600, 400, 100});
    auto strip = view->GameObject().AddComponent<SidewaysScroll>();
    auto items = MakeRect("Items", view, {0, 0, 1000, 100});
    strip->SetContent(items);
    strip->SetScrollSensitivity(2);
    strip->SetInertia(false);
    ui.Drag(strip, {0, 0}, {-100, 50}, 4);
    // The drag begins with the first move, whose movement counts too: 100 px left, doubled.
    EXPECT_NEAR(items->AnchoredPosition().x, -200, 0.01f);
    EXPECT_NEAR(items->AnchoredPosition().y, 0, 0.01f);
}

}  // namespace
