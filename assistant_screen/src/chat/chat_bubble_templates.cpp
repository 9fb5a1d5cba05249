/*
 * Builds the answer bubble, the suggestion list and the template of a single suggestion chip in
 * code, and returns references to the parts the chat has to drive. Both areas fill a rect given by
 * the caller and share MakeScroll, where a content rect grows with its children inside a masked
 * viewport. Layout groups on the content size the children, and a fitter turns their total into
 * the scrolling height.
 */
#include "assistant_screen/chat/chat_bubble_templates.h"

#include "assistant_screen/chat/suggestion.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mask.h"
#include "shell/shell_layout.h"
#include "shell/ui_kit.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen::Templates {

namespace {

namespace Kit = UI::Shell::Kit;
namespace Layout = UI::Shell::Layout;

constexpr float kChipHeight = 100;
const Engine::Color kCoral{0.973f, 0.475f, 0.420f, 1};

// Fills the parent less a margin on each side. The pivot is the centre, so uneven margins shift it
// by half their difference: Inset(56, 110, 56, 50) gives position (0, 30) and size (-112, -160),
// which puts the bottom edge at 30 + 80 = 110 and the top edge 50 below the parent's.
Layout::Area Inset(float left, float bottom, float right, float top) {
    return Layout::Area{{0, 0},
                        {1, 1},
                        {0.5f, 0.5f},
                        {(left - right) / 2, (bottom - top) / 2},
                        {-(left + right), -(bottom + top)}};
}

// A rect over the whole parent that scrolls a content rect growing from its top.
Engine::Ref<Engine::UI::ScrollRect> MakeScroll(Engine::RectTransform& area,
                                               Engine::Ref<Engine::RectTransform>& content,
                                               const Layout::Area& viewportArea) {
    auto viewport = Layout::Rect("Viewport", area, viewportArea);
    viewport->GameObject().AddComponent<Engine::UI::RectMask2D>();
    // The whole viewport takes the drags, also between the lines.
    auto catcher = viewport->GameObject().AddComponent<Engine::UI::Image>();
    catcher->SetColor({1, 1, 1, 0});
    // Anchored along the top edge with its pivot there: the width follows the viewport, and height
    // added by the fitter extends downwards.
    content = Layout::Rect("Content", *viewport, Layout::Area{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
    auto fitter = content->GameObject().AddComponent<Engine::UI::ContentSizeFitter>();
    fitter->SetVerticalFit(Engine::UI::ContentSizeFitter::FitMode::PreferredSize);
    auto scroll = area.GameObject().AddComponent<Engine::UI::ScrollRect>();
    scroll->SetViewport(viewport);
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    scroll->SetMovementType(Engine::UI::ScrollRect::MovementType::Clamped);
    return scroll;
}

Engine::Ref<Engine::UI::Button> RoundButton(const std::string& name, Engine::Transform& parent,
                                            const Layout::Area& area, std::string_view icon) {
    auto button = Layout::Button(name, parent, area);
    Kit::MakeRoundButton(*button, icon);
    return button;
}

}  // namespace

Engine::Template SuggestionChip() {
    return Engine::Template("Chat/SuggestionChip", [] {
        auto object = Engine::GameObject::Create("Suggestion");
        auto& rect = *object->AddComponent<Engine::RectTransform>();
        // No width of its own: the layout group in MakeSuggestionsArea controls it.
        rect.SetSizeDelta({0, kChipHeight});
        // That group also controls the height and asks this element for it, so the rect's size
        // alone would not hold.
        auto element = object->AddComponent<Engine::UI::LayoutElement>();
        element->SetMinHeight(kChipHeight);
        element->SetPreferredHeight(kChipHeight);
        auto bg = object->AddComponent<Engine::UI::Image>();
        Kit::MakePanel(*bg);
        auto button = object->AddComponent<Engine::UI::Button>();
        button->SetTargetGraphic(bg);
        // The card lies inside the sprite's soft shadow; both labels keep to it.
        auto emoji = Kit::Title("Emoji", rect, Layout::MiddleLeft({100, kChipHeight}, {44, 4}), "");
        emoji->SetFontSize(56);
        emoji->SetRaycastTarget(false);
        auto text = Kit::Title("Text", rect, Inset(150, 14, 56, 6), "");
        text->SetFontSize(46);
        text->SetAlignment(Engine::UI::TextAnchor::MiddleLeft);
        // One line only: the inset leaves 100 - 14 - 6 = 80 of height, too little for two lines at
        // size 46.
        text->SetWordWrapping(false);
        text->SetRaycastTarget(false);
        auto chip = object->AddComponent<Suggestion>();
        chip->SetFields({Kit::Palette::Ink, Kit::Palette::OnPrimary, kCoral, Engine::Color::White()}, button,
                        emoji, text, bg);
        return object;
    });
}

AnswerBubble MakeAnswerBubble(Engine::RectTransform& area) {
    AnswerBubble bubble;
    bubble.container = Engine::Ref<Engine::RectTransform>(&area);
    Kit::MakePanel(*area.GameObject().AddComponent<Engine::UI::Image>());
    Engine::Ref<Engine::RectTransform> content;
    bubble.scroll = MakeScroll(area, content, Inset(56, 110, 56, 50));
    auto layout = content->GameObject().AddComponent<Engine::UI::VerticalLayoutGroup>();
    // The group takes the height of the text from its preferred size, so a long answer makes the
    // content taller and scrollable.
    layout->SetChildControlHeight(true);
    layout->SetChildControlWidth(true);
    layout->SetChildForceExpandHeight(false);
    bubble.responseText = Kit::Message("ResponseText", *content, Layout::Stretched(), "");
    bubble.responseText->SetFontSize(52);
    bubble.responseText->SetColor(Kit::Palette::Ink);
    bubble.responseText->SetAlignment(Engine::UI::TextAnchor::UpperLeft);
    // Touches pass to the viewport's catcher, so drags over the text scroll.
    bubble.responseText->SetRaycastTarget(false);

    auto dots = Layout::Rect("Dots", area, Layout::Centered({330, 120}, {0, 10}));
    for (int i = 0; i < 3; ++i) {
        // Centres fall at -110, 0 and 110. DotsAnimator swells a dot to twice its size, 108 wide,
        // which still fits the spacing of 110 and, at 110 + 54 = 164, the half width of 165.
        auto dot =
            Kit::Icon("Dot" + std::to_string(i), *dots, Layout::Centered({54, 54}, {110.0f * (i - 1), 0}),
                      "IconButton", Kit::Palette::SoftInk);
        dot->SetPreserveAspect(false);
    }
    bubble.dots = dots->GameObject().AddComponent<DotsAnimator>();
    bubble.dots->SetDotsContainer(Engine::Ref<Engine::Transform>(dots.Get()));
    // Hidden until AnimateDots switches the object on.
    dots->GameObject().SetActive(false);

    // Inside the card's lower right corner, clear of the text.
    const Layout::Area replayPlace{
        {1, 0}, {1, 0}, {1, 0}, {-30, 24}, {Kit::RoundButtonSize, Kit::RoundButtonSize}};
    // Both buttons take the same place, so at most one should be active at a time; they start
    // hidden and the caller picks.
    bubble.replayButton = RoundButton("ReplayButton", area, replayPlace, "IconRetry");
    bubble.skipButton = RoundButton("SkipButton", area, replayPlace, "IconClose");
    bubble.replayButton->GameObject().SetActive(false);
    bubble.skipButton->GameObject().SetActive(false);
    return bubble;
}

SuggestionsArea MakeSuggestionsArea(Engine::RectTransform& area) {
    SuggestionsArea chips;
    chips.container = Engine::Ref<Engine::RectTransform>(&area);
    chips.scroll = MakeScroll(area, chips.instancesContainer, Layout::Stretched());
    auto layout = chips.instancesContainer->GameObject().AddComponent<Engine::UI::VerticalLayoutGroup>();
    // Three chips with two gaps take 3 * 100 + 2 * 8 = 316, plus the padding.
    layout->SetSpacing(8);
    layout->SetPadding({24, 24, 4, 4});
    layout->SetChildControlHeight(true);
    layout->SetChildControlWidth(true);
    layout->SetChildForceExpandHeight(false);
    return chips;
}

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen::Templates
