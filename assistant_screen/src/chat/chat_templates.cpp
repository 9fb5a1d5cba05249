/*
 * Builds the fixed widgets of the chat screen: header, request bubble, microphone panel, error
 * panel and report button. Each public function creates its objects under the given parent and
 * returns references to the ones that need wiring; no click listeners are attached here, and
 * nothing is hidden. Siblings created later are drawn over earlier ones, so a background card
 * comes before its texts.
 */
#include "assistant_screen/chat/chat_templates.h"

#include <string>

#include "shell/shell_layout.h"
#include "shell/ui_kit.h"

namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen::Templates {

namespace {

namespace Kit = UI::Shell::Kit;
namespace Layout = UI::Shell::Layout;
using Layout::Area;

// Anchored to the parent's bottom edge, centred across, `bottom` up from it.
Area Bottom(Engine::Vector2 size, float bottom) {
    // The pivot is on the bottom edge too, so Bottom({260, 260}, 80) reaches from 80 to 340 above
    // the parent's edge.
    return Area{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, bottom}, size};
}

// A round white button with a colour emoji for its picture: young children read pictures.
Engine::Ref<Engine::UI::Button> EmojiButton(const std::string& name, Engine::Transform& parent,
                                            const Area& area, const std::string& emoji, float size) {
    auto button = Layout::Button(name, parent, area);
    auto image = button->GetComponent<Engine::UI::Image>();
    image->SetSprite(Kit::Sprite("IconButton"));
    Engine::UI::SpriteState states;
    states.pressedSprite = Kit::Sprite("IconButtonPressed");
    button->SetSpriteState(states);
    // The pressed sprite takes effect only under this transition.
    button->SetTransition(Engine::UI::Selectable::Transition::SpriteSwap);
    auto label =
        Kit::Message("Emoji", button->Transform(), Area{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 6}, {0, 0}}, emoji);
    label->SetFontSize(size);
    label->SetColor(Kit::Palette::Ink);
    label->SetWordWrapping(false);
    label->SetRaycastTarget(false);
    return button;
}

}  // namespace

HeaderParts ChatHeader(Engine::Transform& parent) {
    HeaderParts parts;
    // Below the root header bar's strip.
    parts.headerContainer =
        Layout::Rect("HeaderContainer", parent, Area{{0, 1}, {1, 1}, {0.5f, 1}, {0, -200}, {0, 200}});
    auto& header = *parts.headerContainer.Get();
    // TopLeft and TopRight take the offset first and then the size, the reverse of Centered.
    parts.clothButton =
        EmojiButton("ClothButton", header, Layout::TopLeft({48, 16}, {168, 168}), "\xF0\x9F\x91\x97", 84);
    parts.tokensIndicatorButton =
        Layout::Button("TokensButton", header, Layout::TopRight({48, 20}, {300, 160}));
    Kit::MakePill(*parts.tokensIndicatorButton, Kit::ButtonStyle::Secondary, "");
    // Looks the label up by name, so the button must have a child called Label by now, and
    // renaming that child breaks this.
    parts.tokensLabel =
        parts.tokensIndicatorButton->Transform().Find("Label")->GetComponent<Engine::UI::Text>();
    parts.tokensLabel->SetText("\xE2\xAD\x90 888");
    return parts;
}

RequestAreaParts RequestArea(Engine::Transform& parent) {
    RequestAreaParts parts;
    parts.userResponseContainer = Layout::Rect("UserResponseContainer", parent, Bottom({880, 300}, 760));
    auto& area = *parts.userResponseContainer.Get();
    auto bubble = Layout::Image("Bubble", area, Layout::Stretched());
    Kit::MakePanel(*bubble);
    bubble->SetColor(Kit::Palette::Cream);
    parts.requestText =
        Kit::Message("RequestText", area, Area{{0, 1}, {1, 1}, {0.5f, 1}, {0, -28}, {-96, 70}}, "");
    // Centred pivot: 110 less height and 24 down leave 79 free at the top and 31 at the bottom.
    auto fullText =
        Layout::Rect("FullTextContainer", area, Area{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -24}, {-64, -110}});
    parts.fullTextContainer = Engine::Ref<Engine::GameObject>(fullText->GameObject());
    parts.emojiFullText =
        Kit::Message("EmojiFullText", *fullText.Get(), Area{{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {140, 0}}, "");
    parts.emojiFullText->SetFontSize(96);
    // Starts at 150, past the emoji's column of 140, and ends at the container's right edge.
    // Hiding the emoji does not move it.
    parts.fullText =
        Kit::Title("FullText", *fullText.Get(), Area{{0, 0}, {1, 1}, {0, 0.5f}, {150, 0}, {-150, 0}}, "");
    parts.fullText->SetFontSize(58);
    parts.fullText->SetAlignment(Engine::UI::TextAnchor::MiddleLeft);
    return parts;
}

MicrophoneParts MicrophonePanel(Engine::Transform& parent) {
    MicrophoneParts parts;
    parts.recordButton = Layout::Button("RecordButton", parent, Bottom({260, 260}, 80));
    Kit::MakePill(*parts.recordButton, Kit::ButtonStyle::Primary, "");
    Kit::Icon("Microphone", parts.recordButton->Transform(), Layout::Centered({120, 120}, {0, 8}),
              "IconMicrophone", Kit::Palette::OnPrimary);
    // Starts at 380, 40 above the record button's top at 340.
    parts.recordContainer = Layout::Rect("RecordContainer", parent, Bottom({960, 600}, 380));
    auto& panel = *parts.recordContainer.Get();
    auto card = Layout::Image("Card", panel, Layout::Stretched());
    Kit::MakePanel(*card);
    parts.recognizedText =
        Kit::Title("RecognizedText", panel, Area{{0, 1}, {1, 1}, {0.5f, 1}, {0, -60}, {-120, 240}}, "");
    parts.recognizedText->SetFontSize(60);
    parts.recognizedText->SetWordWrapping(true);
    // Lies exactly over the recognised text, so one of the two should be empty.
    // AssistantRecordComponent blanks the placeholder before it writes a partial result.
    parts.placeholderText =
        Kit::Message("PlaceholderText", panel, Area{{0, 1}, {1, 1}, {0.5f, 1}, {0, -60}, {-120, 240}},
                     "\xF0\x9F\x8E\xA4 ...");
    parts.applyButton = Layout::Button("ApplyButton", panel, Bottom({360, 160}, 40));
    Kit::MakePill(*parts.applyButton, Kit::ButtonStyle::Primary, "\xE2\x9C\x94");
    return parts;
}

ErrorPanelParts ErrorPanel(Engine::Transform& parent) {
    ErrorPanelParts parts;
    parts.errorContainer = Layout::Rect("ErrorContainer", parent, Bottom({960, 560}, 80));
    auto& panel = *parts.errorContainer.Get();
    auto card = Layout::Image("Card", panel, Layout::Stretched());
    Kit::MakePanel(*card);
    parts.errorText =
        Kit::Title("ErrorText", panel, Area{{0, 1}, {1, 1}, {0.5f, 1}, {0, -60}, {-140, 240}}, "");
    parts.errorText->SetFontSize(58);
    parts.errorText->SetWordWrapping(true);
    // Reaches up to 220, 40 below the text, whose lower edge lies at 560 - 60 - 240 = 260.
    parts.retryButton = Layout::Button("RetryButton", panel, Bottom({420, 160}, 60));
    Kit::MakePill(*parts.retryButton, Kit::ButtonStyle::Primary, "");
    Kit::Icon("Retry", parts.retryButton->Transform(), Layout::Centered({96, 96}, {0, 8}), "IconRetry",
              Kit::Palette::OnPrimary);
    // Anchored to the lower right corner: it covers 316 to 444 right of the centre, clear of the
    // retry button's edge at 210.
    parts.reportButtonBottom = EmojiButton(
        "ReportBottomButton", panel, Area{{1, 0}, {1, 0}, {1, 0}, {-36, 56}, {128, 128}}, "\xE2\x9C\x89", 56);
    return parts;
}

Engine::Ref<Engine::UI::Button> ReportButton(Engine::Transform& parent) {
    // At 420 down it starts 20 below the header strip when both share a parent.
    return EmojiButton("ReportButton", parent, Layout::TopRight({40, 420}, {128, 128}), "\xE2\x9C\x89", 56);
}

}  // namespace UI::Navigation::Scenes::Main::Screens::AssistantScreen::Templates
