// The width clamp by device kind: the bounds of each kind, no bound, crossed bounds and the
// switch to the other pair from the frame after a rotation.
#include <gtest/gtest.h>

#include "assistant_screen/chat/mooble_bubble_gum.h"
#include "assistant_screen/chat/tablet_width_clamper.h"
#include "engine/objects/destroy.h"
#include "engine/testing/ui_world.h"

namespace ChatTest {
namespace {

using UI::Navigation::Scenes::Main::Screens::AssistantScreen::MoobleBubbleGum;
using UI::Navigation::Scenes::Main::Screens::AssistantScreen::TabletWidthClamper;

class WidthClamp : public UiTest::UiWorld {
  protected:
    WidthClamp() {
        // The kind follows from the screen's proportions: 1000 by 2000 is treated as a phone,
        // while the squarer 1000 by 1200 used further down is treated as a tablet.
        Engine::Screen::SetSize(1000, 2000);  // a phone
        canvas = MakeCanvas("Canvas");
        rect = MakeRect("Bubble", canvas->GameObject().Transform(), {0, 0, 600, 100});
    }

    // Adds a clamper to the bubble and fills in both pairs of bounds. A bound of -1 means there is
    // none on that side.
    Engine::Ref<TabletWidthClamper> Clamp(float phoneMin, float phoneMax, float tabletMin, float tabletMax) {
        auto clamper = rect->GameObject().AddComponent<TabletWidthClamper>();
        clamper->rectTransform = rect;
        clamper->phoneMinWidth = phoneMin;
        clamper->phoneMaxWidth = phoneMax;
        clamper->tabletMinWidth = tabletMin;
        clamper->tabletMaxWidth = tabletMax;
        return clamper;
    }
    // The height stays at 100 so that a change to it would be noticed. The forced update makes the
    // new width current at once, without waiting for a frame.
    void Width(float width) {
        rect->SetSizeDelta({width, 100});
        rect->ForceUpdateRectTransforms();
    }

    Engine::Ref<Engine::UI::Canvas> canvas;
    Engine::Ref<Engine::RectTransform> rect;
};

// Each row gives the bounds, the starting width and the result expected for either device kind.
// The screen is resized between the two reads, so one clamper must pick its pair anew each time.
TEST_F(WidthClamp, BoundsOfTheDeviceKindApply) {
    struct Case {
        const char* name;
        float phoneMin, phoneMax, tabletMin, tabletMax;
        float width;
        float phone, tablet;
    };
    // The crossed rows fix the order of the checks. With minimum 700 and maximum 300, a width of
    // 600 is below the minimum and becomes 700, without then being cut to 300. With minimum 500,
    // the same 600 passes the first check and is cut to 300.
    for (const auto& c : {
             Case{"within", 100, 800, 200, 900, 600, 600, 600},
             Case{"above max", 100, 500, 200, 550, 600, 500, 550},
             Case{"below min", 700, 900, 650, 900, 600, 700, 650},
             Case{"no bounds", -1, -1, -1, -1, 600, 600, 600},
             Case{"min only", 650, -1, -1, -1, 600, 650, 600},
             Case{"min above max: below min", 700, 300, 700, 300, 600, 700, 700},
             Case{"min above max: above min", 500, 300, 500, 300, 600, 300, 300},
         }) {
        auto clamper = Clamp(c.phoneMin, c.phoneMax, c.tabletMin, c.tabletMax);
        Width(c.width);
        Engine::Screen::SetSize(1000, 2000);
        EXPECT_FLOAT_EQ(clamper->Width(), c.phone) << c.name;
        Engine::Screen::SetSize(1000, 1200);
        EXPECT_FLOAT_EQ(clamper->Width(), c.tablet) << c.name;
        // The clamper is removed at once, because the next row adds another one to the same rect
        // and two would compete over its width.
        Engine::DestroyImmediate(clamper);
    }
}

TEST_F(WidthClamp, EachFrameTheRectTakesTheClampedWidthAndARotationSwitchesBounds) {
    // Both minimums are absent, so only the maximums of 500 and 800 can act on the width of 900.
    Clamp(-1, 500, -1, 800);
    rect->GameObject().AddComponent<MoobleBubbleGum>();  // a marker changes nothing
    Width(900);
    loop.RunFrame();
    // This time the rect itself is read: running a frame writes the clamped width back and leaves
    // the height alone.
    EXPECT_FLOAT_EQ(rect->SizeDelta().x, 500);
    EXPECT_FLOAT_EQ(rect->SizeDelta().y, 100);
    Engine::Screen::SetSize(1000, 1200);  // turned to a squarer screen: a tablet's bounds
    // The width is set to 900 again because the last frame left it at 500, which is under the
    // tablet's 800 and would not show that the bounds had changed.
    Width(900);
    loop.RunFrame();
    EXPECT_FLOAT_EQ(rect->SizeDelta().x, 800);
}

}  // namespace
}  // namespace ChatTest
