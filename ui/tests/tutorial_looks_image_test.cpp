// The tutorial pointer and frame over a button, and an endless strip after a swipe, as a child
// sees them on a small portrait screen; compared with the references under tests/references/.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/objects/instantiate.h"
#include "engine/testing/ui_world.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mask.h"
#include "screen_image_support.h"
#include "shell/shell_layout.h"
#include "shell/ui_kit.h"
#include "ui/components/tutorial_overlay.h"
#include "ui/components/tutorial_pointer_wrapper.h"
#include "ui/components/tutorial_templates.h"
#include "ui/widgets/infinity_scroll.h"

namespace {

namespace Kit = UI::Shell::Kit;
namespace Layout = UI::Shell::Layout;
using RenderTest::MatchesReference;

class TutorialLooks : public UiTest::UiWorld {
  protected:
    TutorialLooks() {
        auto background = Layout::Image("Background", canvas->Transform(), Layout::Stretched());
        background->SetSprite(Kit::Sprite("SplashBackground"));
    }

    // Every sprite the scenes name is in the generated sheet.
    void TearDown() override {
        for (const auto& error : log.Messages(Engine::LogType::Error))
            EXPECT_THAT(error, ::testing::Not(::testing::HasSubstr("sprite")));
    }

    Engine::LogCapture log;
    Engine::Ref<Engine::UI::Canvas> canvas = MakeCanvas("RootCanvas");
    ScreenImages::Camera camera{*canvas};
};

TEST_F(TutorialLooks, TheHandPressesTheButtonInTheHoleOfTheFrame) {
    auto& root = canvas->Transform();
    Kit::Title("Title", root, Layout::Centered({900, 120}, {0, 520}), "Let's dress up!");
    auto mascot = Layout::Image("Pet", root, Layout::Centered({540, 480}, {0, 120}));
    mascot->SetSprite(Kit::Sprite("Mascot"));
    auto play = Layout::Button("PlayButton", root, Layout::Centered({520, Kit::PillHeight}, {0, -380}));
    Kit::MakePill(*play, Kit::ButtonStyle::Primary, "Wardrobe");
    auto settings = Layout::Button(
        "SettingsButton", root,
        Layout::Area{{1, 1}, {1, 1}, {1, 1}, {-48, -48}, {Kit::RoundButtonSize, Kit::RoundButtonSize}});
    Kit::MakeRoundButton(*settings, "IconSettings");
    int clicks = 0;
    play->OnClick().AddListener([&clicks] { ++clicks; });

    auto overlay = Engine::Instantiate(UI::Components::Templates::TutorialOverlay(), root)
                       ->GetComponent<UI::Components::TutorialOverlay>();
    auto pointer = Engine::Instantiate(UI::Components::Templates::TutorialPointer(), root)
                       ->GetComponent<UI::Components::TutorialPointerWrapper>();
    loop.RunFrame();
    // A hole with some room around the button.
    auto hole = Layout::Rect("Hole", play->Transform(), Layout::Centered({600, 240}));
    overlay->Show(hole);
    pointer->Show(Engine::Ref<Engine::Transform>(play->Transform()), false, false, 0.2f);
    // Grown, and half-way into a press.
    loop.RunFor(0.2 + 0.55 + 0.5);
    EXPECT_TRUE(MatchesReference(camera.Draw(), "tutorial_pointer"));

    // The child taps where the hand points; taps elsewhere meet the frame.
    ui.Tap(settings);
    ui.Tap(play);
    EXPECT_EQ(clicks, 1);
}

TEST_F(TutorialLooks, AnEndlessStripAfterASwipeShowsTheFirstItemsAfterTheLast) {
    auto& root = canvas->Transform();
    Kit::Title("Title", root, Layout::Centered({900, 120}, {0, 300}), "Pick a colour");
    // Seven slots of 180 across a 900 wide view; eight round swatches, so the strip is 1440 wide.
    auto view = Layout::Image("Strip", root, Layout::Centered({900, 220}, {0, 40}));
    Kit::MakePanel(*view);
    view->GameObject().AddComponent<Engine::UI::RectMask2D>();
    view->GameObject().SetActive(false);
    auto scroll = view->GameObject().AddComponent<UI::Widgets::InfinityScroll>();
    scroll->Offset = 180;
    scroll->VisibleItems = 5;
    scroll->SetInertia(false);
    scroll->SetMovementType(Engine::UI::ScrollRect::MovementType::Unrestricted);
    scroll->SetVertical(false);
    // Drags count screen pixels: on this screen a canvas unit is a third of one, and the strip
    // keeps up with the finger.
    scroll->SetScrollSensitivity(3);
    auto content = Layout::Rect("Content", view->Transform(),
                                Layout::Area{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {1440, 200}});
    auto layout = content->GameObject().AddComponent<Engine::UI::HorizontalLayoutGroup>();
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    layout->SetChildAlignment(Engine::UI::TextAnchor::MiddleLeft);
    const std::vector<Engine::Color> colours = {{0.95f, 0.44f, 0.37f, 1}, {1.00f, 0.64f, 0.42f, 1},
                                                {1.00f, 0.82f, 0.40f, 1}, {0.49f, 0.85f, 0.66f, 1},
                                                {0.42f, 0.78f, 0.94f, 1}, {0.62f, 0.55f, 0.94f, 1},
                                                {0.90f, 0.55f, 0.84f, 1}, {0.60f, 0.60f, 0.64f, 1}};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        auto slot = Layout::Rect("Slot" + std::to_string(i + 1), *content, Layout::Centered({180, 200}));
        auto swatch = Layout::Image("Swatch", *slot, Layout::Centered({150, 150}));
        swatch->SetSprite(Kit::Sprite("StarOff"));
        swatch->SetColor(colours[i]);
        swatch->SetRaycastTarget(false);
        auto label =
            Kit::Title("Number", *slot, Layout::Centered({150, 150}, {0, -4}), std::to_string(i + 1));
        label->SetFontSize(56);
        label->SetRaycastTarget(false);
    }
    scroll->SetContent(content);
    view->GameObject().SetActive(true);
    loop.RunFrame();

    // A swipe to the right by two swatches: 7 and 8 come round in front of 1.
    ui.Drag(scroll, {-120, 0}, {0, 0}, 12);
    loop.RunFor(0.3);
    std::vector<std::string> order;
    for (const auto& child : content->Children()) order.push_back(child->Name());
    EXPECT_THAT(order, ::testing::ElementsAre("Slot7", "Slot8", "Slot1", "Slot2", "Slot3", "Slot4", "Slot5",
                                              "Slot6"));
    EXPECT_TRUE(MatchesReference(camera.Draw(), "endless_strip"));
}

}  // namespace
