/*
 * Builds the age check alert in code: a shade over the whole screen, a card with a title,
 * question, answer cells and hint, and a keypad laid out from fixed sizes and pitches. The builder
 * collects the controls the alert works with in a Parts value and hands them over at the end. The
 * question, cells and hint start empty because the alert fills them in itself.
 */
#include "ui/shell/age_check/age_check_templates.h"

#include <string>

#include "shell/shell_layout.h"
#include "shell/ui_kit.h"
#include "ui/shell/age_check/age_check_alert.h"

namespace UI::Shell::Templates {

using namespace Layout;
using Kit::ButtonStyle;

namespace {

constexpr Engine::Vector2 CardSize{940, 1380};
constexpr Engine::Vector2 KeySize{230, Kit::PillHeight};
// Measured from centre to centre: with keys 230 wide, a pitch of 260 leaves a gap of 30 between
// columns.
constexpr Engine::Vector2 KeyPitch{260, 190};
constexpr Engine::Vector2 CellSize{150, 170};
constexpr float PadTop = 40;

// Keys in rows of three, as on a phone: 1 2 3 / 4 5 6 / 7 8 9 / erase 0.
Engine::Vector2 KeyPosition(int column, int row) {
    // Column 1 is the middle one, at x = 0, and rows go downwards. Key 6 sits in column 2, row 1,
    // which gives x = 260 and y = 40 - 190 = -150.
    return {(static_cast<float>(column) - 1) * KeyPitch.x, PadTop - static_cast<float>(row) * KeyPitch.y};
}

Engine::Ref<Engine::UI::Button> Key(const std::string& name, Engine::Transform& card,
                                    Engine::Vector2 position, ButtonStyle style, const std::string& label) {
    auto button = Button(name, card, Centered(KeySize, position));
    Kit::MakePill(*button, style, label);
    return button;
}

}  // namespace

Zorbin::Navigation::ScreenTemplate AgeCheckAlert() {
    return Zorbin::Navigation::MakeScreenTemplate<AgeCheck::AgeCheckAlert>(
        "Alerts/AgeCheckAlert", [](AgeCheck::AgeCheckAlert& alert) {
            auto& root = MakeInteractive(alert);
            // Swallows the taps meant for the screen behind.
            Kit::MakeShade(*Image("Shade", root, Stretched()));
            auto card = Image("Card", root, Centered(CardSize));
            Kit::MakePanel(*card);
            auto& panel = card->Transform();
            AgeCheck::AgeCheckAlert::Parts parts;
            // Always created; the alert shows or hides it in Start, depending on whether closing
            // is offered.
            parts.closeButton = Button("CloseButton", panel, TopRight({44, 44}, {120, 126}));
            Kit::MakeRoundButton(*parts.closeButton, "IconClose");
            Kit::Title("Title", panel, Centered({700, 100}, {0, 580}), "For grown-ups");
            parts.question = Kit::Message("Question", panel, Centered({820, 90}, {0, 470}), "");
            parts.question->SetColor(Kit::Palette::Ink);
            parts.question->SetFontSize(54);
            for (int cell = 0; cell < AgeCheck::AgeCheckAlert::AnswerDigits; ++cell) {
                auto back = Image("Cell" + std::to_string(cell), panel,
                                  Centered(CellSize, {(static_cast<float>(cell) - 0.5f) * 180, 300}));
                Kit::MakePanel(*back);
                back->SetColor(Kit::Palette::Cream);
                back->SetRaycastTarget(false);
                auto digit = Kit::Title("Digit", back->Transform(), Stretched(), "");
                digit->SetFontSize(100);
                // Pushed from left to right, because ShowTyped writes the character at index n
                // into cell n.
                parts.cells.push_back(digit);
            }
            parts.hint = Kit::Message("Hint", panel, Centered({820, 70}, {0, 175}), "");
            // The index in this list is the digit that the key types, so all ten slots are made
            // first and filled by number; zero comes last although its slot is the first.
            parts.digits.resize(10);
            for (int digit = 1; digit <= 9; ++digit)
                parts.digits[static_cast<std::size_t>(digit)] =
                    Key("Key" + std::to_string(digit), panel, KeyPosition((digit - 1) % 3, (digit - 1) / 3),
                        ButtonStyle::Secondary, std::to_string(digit));
            // Zero goes in the middle of the fourth row, at x = 0 and y = 40 - 3 * 190 = -530,
            // with the erase key to its left.
            parts.digits[0] = Key("Key0", panel, KeyPosition(1, 3), ButtonStyle::Secondary, "0");
            parts.backspace = Key("EraseKey", panel, KeyPosition(0, 3), ButtonStyle::Primary, "Erase");
            // The alert's Awake uses the digit keys, backspace, close button, question and cells
            // without null checks, so every one of them must be set by now.
            alert.SetParts(std::move(parts));
        });
}

}  // namespace UI::Shell::Templates
