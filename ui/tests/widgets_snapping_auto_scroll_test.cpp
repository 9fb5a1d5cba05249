#include <gmock/gmock.h>

#include <vector>

#include "engine/log.h"
#include "engine/time.h"
#include "ui/widgets/snapping_auto_scroll.h"
#include "widgets_test_world.h"

using namespace Engine;
using namespace Engine::UI;
using ::UI::Widgets::SnappingAutoScroll;

namespace {

// A view 300 wide at screen (100, 400) over a content of three items 200 wide (centres at content
// x 100, 300, 500). Centring item 1 puts the content at -150; item 2 would need -350, past the
// content's end, so it stops at -300; item 0 would need 50, before its start, so it stops at 0.
// The focus point sits 250 from the view's left, nearest item 1 at first.
class SnappingAutoScrollTest : public WidgetsTest::UiWorld {
  public:
    static constexpr float kPageSeconds = 2;

    void SetUp() override {
        auto canvas = MakeCanvas();
        view = MakeRect("Pages", canvas, {100, 400, 300, 100});
        view->GameObject().AddComponent<Image>();
        view->GameObject().SetActive(false);
        auto content = MakeRect("Content", view, {0, 0, 600, 100});
        for (int i = 0; i < 3; ++i)
            MakeCentredRect("Page" + std::to_string(i), content, {200.0f * i, 0, 200, 100});
        focus = MakeCentredRect("Focus", view, {200, 0, 100, 100});

        scroll = view->GameObject().AddComponent<SnappingAutoScroll>();
        scroll->SetContent(content);
        scroll->AutoScrollDelay = kPageSeconds;
        scroll->FocusPoint = focus;
        scroll->OnSnap = [this](Ref<RectTransform> item) {
            const auto& all = scroll->Items();
            pages.push_back(static_cast<int>(std::find(all.begin(), all.end(), item) - all.begin()));
            snapTimes.push_back(Time::TimeSinceStart());
        };
        this->content = content;
    }

    // Enabling starts the paging.
    void Start(bool withItems = true) {
        if (withItems) scroll->SetupItems();
        view->GameObject().SetActive(true);
    }
    float ContentX() const { return content->AnchoredPosition().x; }

    Ref<RectTransform> view;
    Ref<RectTransform> content;
    Ref<RectTransform> focus;
    Ref<SnappingAutoScroll> scroll;
    std::vector<int> pages;
    std::vector<float> snapTimes;
};

TEST_F(SnappingAutoScrollTest, PagesFromTheItemNearestTheFocusPointAndWrapsAround) {
    Start();
    EXPECT_TRUE(pages.empty());
    loop.RunFrame();
    // The first page right after the start delay of 0.
    ASSERT_THAT(pages, ::testing::ElementsAre(1));
    EXPECT_FALSE(scroll->Inertia());
    EXPECT_EQ(scroll->GetMovementType(), ScrollRect::MovementType::Unrestricted);

    const float expectedX[] = {0, -150, -300};
    for (int page = 0; page < 5; ++page) {
        loop.RunUntil([this, page] { return static_cast<int>(pages.size()) == page + 1; });
        const int item = pages.back();
        // Each move takes 0.75 s.
        loop.RunFor(0.7);
        EXPECT_NE(ContentX(), expectedX[item]) << "page " << page;
        loop.RunFor(0.1);
        EXPECT_EQ(ContentX(), expectedX[item]) << "page " << page;
        EXPECT_EQ(scroll->Velocity(), Vector2::Zero());
    }
    loop.RunUntil([this] { return pages.size() == 6; });
    EXPECT_THAT(pages, ::testing::ElementsAre(1, 2, 0, 1, 2, 0));
    for (std::size_t i = 1; i < snapTimes.size(); ++i)
        EXPECT_NEAR(snapTimes[i] - snapTimes[i - 1], kPageSeconds, 0.02f);
}

TEST_F(SnappingAutoScrollTest, ADragStopsThePagingAndTheReleaseRestartsItHalfASecondLater) {
    Start();
    loop.RunFor(1);
    ASSERT_THAT(pages, ::testing::ElementsAre(1));
    ASSERT_EQ(ContentX(), -150);

    // Held for 2.5 s, past the next page's time, and left with item 2 under the focus point.
    ui.Drag(view, {0, 0}, {-100, 0}, 150);
    const float released = Time::TimeSinceStart();
    EXPECT_THAT(pages, ::testing::ElementsAre(1));
    // The finger moved it by all but the first steps within the drag threshold (14 steps of 2/3 px).
    EXPECT_NEAR(ContentX(), -150 - 100 + 14 * 2 / 3.0f, 1);
    // While the child scrolls, the view has inertia and elastic edges.
    EXPECT_TRUE(scroll->Inertia());
    EXPECT_EQ(scroll->GetMovementType(), ScrollRect::MovementType::Elastic);

    loop.RunUntil([this] { return pages.size() == 2; });
    EXPECT_EQ(pages.back(), 2);
    EXPECT_GE(snapTimes.back() - released, 0.5f - 1e-4f);
    EXPECT_LT(snapTimes.back() - released, 0.5f + 2 * static_cast<float>(loop.kFrame));
    loop.RunFor(1);
    EXPECT_EQ(ContentX(), -300);
    loop.RunUntil([this] { return pages.size() == 3; });
    EXPECT_EQ(pages.back(), 0);
}

TEST_F(SnappingAutoScrollTest, PausingStopsTheMoveWhereItIs) {
    Start();
    loop.RunFor(0.1);
    scroll->PauseAutoScroll();
    const float stopped = ContentX();
    EXPECT_LT(stopped, 0);
    EXPECT_GT(stopped, -150);
    loop.RunFor(5);
    EXPECT_EQ(ContentX(), stopped);
    EXPECT_THAT(pages, ::testing::ElementsAre(1));
}

TEST_F(SnappingAutoScrollTest, WithoutItemsTheLoopWaitsForThem) {
    LogCapture log;
    Start(false);
    loop.RunFor(3);
    EXPECT_TRUE(pages.empty());
    EXPECT_EQ(ContentX(), 0);
    // An owner that fills its items after the start sets them up then.
    scroll->SetupItems();
    loop.RunFor(kPageSeconds);
    EXPECT_THAT(pages, ::testing::ElementsAre(1));
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SnappingAutoScrollTest, InteractionValuesSwitchFreeScrolling) {
    scroll->SetInteractionValues(true);
    EXPECT_TRUE(scroll->Inertia());
    EXPECT_EQ(scroll->GetMovementType(), ScrollRect::MovementType::Elastic);
    scroll->SetInteractionValues(false);
    EXPECT_FALSE(scroll->Inertia());
    EXPECT_EQ(scroll->GetMovementType(), ScrollRect::MovementType::Unrestricted);
}

TEST_F(SnappingAutoScrollTest, DestroyingTheViewEndsTheLoop) {
    Start();
    loop.RunFor(0.5);
    Destroy(view->GameObject());
    loop.RunFor(5);
    EXPECT_THAT(pages, ::testing::ElementsAre(1));
}

}  // namespace
