#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/ui/scroll_rect.h"
#include "ui/widgets/bound_infinity_scroll_rect_panel.h"
#include "ui/widgets/scroll_rect_extensions.h"
#include "widgets_test_world.h"

using namespace Engine;
using namespace Engine::UI;
using ::UI::Widgets::BoundInfinityScrollRectPanel;
using ::UI::Widgets::ScrollRectExtensions;
using ::UI::Widgets::SnappingScroll;

namespace {

class ScrollHelpersTest : public WidgetsTest::UiWorld {
  public:
    void SetUp() override { canvas = MakeCanvas(); }
    Ref<Canvas> canvas;
};

TEST_F(ScrollHelpersTest, SnapToPutsTheTargetsLeftEdgeAtThePadding) {
    auto view = MakeRect("View", canvas, {100, 400, 350, 100});
    auto scroll = view->GameObject().AddComponent<ScrollRect>();
    auto content = MakeRect("Content", view, {0, 0, 700, 100});
    scroll->SetContent(content);
    std::vector<Ref<RectTransform>> items;
    for (int i = 0; i < 10; ++i) items.push_back(MakeCentredRect("Item", content, {70.0f * i, 0, 70, 100}));
    // Starts off zero, and each case then starts where the last one left the content, so the snap
    // must allow for the current position.
    content->SetAnchoredPosition({-33, 0});

    struct Case {
        int item;
        float padding;
    };
    for (Case c : {Case{3, 0}, Case{3, 20}, Case{7, 35}, Case{0, -10}}) {
        ScrollRectExtensions::SnapTo(*scroll, *items[c.item], c.padding);
        // The view's left edge is at screen x 100. Item 3 starts at 210 in the content, so padding
        // 20 moves the content to 20 - 210 = -190 and the item shows at 120. Item 7 needs 35 - 490
        // = -455, beyond the -350 where the content's end meets the view's, so the snap doesn't
        // clamp.
        EXPECT_NEAR(items[c.item]->GetWorldCorners()[0].x, 100 + c.padding, 1e-3f)
            << c.item << " " << c.padding;
        EXPECT_EQ(content->AnchoredPosition().y, 0);
    }
}

// An endless strip stands in: it raises the swap streams as it recycles its items.
class RecyclingStrip : public SnappingScroll {
  public:
    // Emits the event without moving the strip's own children, so their order stays fixed
    // throughout the test.
    void RaiseSwapFirst(Ref<Engine::Transform> item) { onSwapFirst->OnNext(item); }
    void RaiseSwapLast(Ref<Engine::Transform> item) { onSwapLast->OnNext(item); }
};

std::vector<std::string> ChildNames(const Transform& parent) {
    std::vector<std::string> names;
    for (const auto& child : parent.Children()) names.push_back(child->Name());
    return names;
}

TEST_F(ScrollHelpersTest, APanelFollowsTheStripAndMirrorsItsRecycling) {
    auto view = MakeRect("Strip", canvas, {100, 400, 400, 100});
    auto strip = view->GameObject().AddComponent<RecyclingStrip>();
    auto stripContent = MakeRect("StripContent", view, {0, 0, 400, 100});
    strip->SetContent(stripContent);
    auto panelContent = MakeRect("PanelContent", canvas, {100, 100, 400, 100});
    for (const char* name : {"a", "b", "c", "d"}) {
        MakeRect(std::string("strip ") + name, stripContent, {0, 0, 100, 100});
        MakeRect(name, panelContent, {0, 0, 100, 100});
    }
    auto panel = panelContent->GameObject().AddComponent<BoundInfinityScrollRectPanel>(panelContent, strip);

    stripContent->SetAnchoredPosition({-60, 0});
    loop.RunFrame();
    // The two contents start at different heights, so equality shows that the whole position is
    // taken over, not just x.
    EXPECT_EQ(panelContent->Position(), stripContent->Position());

    strip->RaiseSwapFirst(stripContent->GetChild(0));
    // A first-item swap sends the panel's first child to the end.
    EXPECT_THAT(ChildNames(*panelContent), ::testing::ElementsAre("b", "c", "d", "a"));
    strip->RaiseSwapLast(stripContent->GetChild(3));
    strip->RaiseSwapLast(stripContent->GetChild(3));
    // Each last-item swap brings the last child to the front: b c d a, then a b c d, then d a b c.
    EXPECT_THAT(ChildNames(*panelContent), ::testing::ElementsAre("d", "a", "b", "c"));
    // Each swap copies the position at once, as the strip has just shifted its content.
    stripContent->SetAnchoredPosition({40, 0});
    strip->RaiseSwapFirst(stripContent->GetChild(0));
    EXPECT_EQ(panelContent->Position(), stripContent->Position());

    // Removes the component but keeps its object, so the children can still be inspected.
    Destroy(panel);
    loop.RunFrame();
    strip->RaiseSwapFirst(stripContent->GetChild(0));
    // This order comes from the swap before the removal. Had the panel still been subscribed, the
    // last swap would have made it b c d a.
    EXPECT_THAT(ChildNames(*panelContent), ::testing::ElementsAre("a", "b", "c", "d"));
}

}  // namespace
