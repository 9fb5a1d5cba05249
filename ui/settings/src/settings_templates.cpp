/*
 * Builds the object trees of the settings page and its delete confirmation. Each template function
 * passes a name and a build callback to MakeScreenTemplate; the callback lays the objects out and
 * stores the controls in the screen it receives, whose own code hooks them up later. On the page's
 * card a running distance from the top edge places the rows one under the other.
 */
#include "ui/settings/settings_templates.h"

#include <string>

#include "engine/objects/game_object.h"
#include "engine/ui/canvas_group.h"
#include "shell/shell_layout.h"
#include "shell/ui_kit.h"
#include "ui/components/toggle_button.h"
#include "ui/settings/delete_personalization_modal_check.h"
#include "ui/settings/settings_screen.h"

namespace UI::Navigation::Scenes::Main::Screens::SettingsScreen {

namespace {

namespace Layout = UI::Shell::Layout;
namespace Kit = UI::Shell::Kit;
using Kit::ButtonStyle;
using Layout::Area;

constexpr float kPillWidth = 800;
// Measured from centre to centre, so a pill has to be lower than this for two rows not to touch.
constexpr float kRowGap = 190;
constexpr Engine::Vector2 kCloseButtonSize{120, 126};
constexpr Engine::Vector2 kPopupSize{880, 820};
// The off face: a pale lilac that stands out from the white card.
const Engine::Color kOffFill{0.902f, 0.871f, 0.941f, 1};

// Along the card's top edge, its centre `top` below it.
Area Row(float top, Engine::Vector2 size, float x = 0) {
    // The anchor is the middle of the parent's top edge and y points up, hence the minus. Row(110,
    // {800, 140}) has its centre 110 below the edge and covers 40 to 180.
    return {{0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {x, -top}, size};
}

Engine::Ref<Engine::UI::Button> Pill(const std::string& name, Engine::Transform& parent, const Area& area,
                                     ButtonStyle style, const std::string& label) {
    auto button = Layout::Button(name, parent, area);
    Kit::MakePill(*button, style, label);
    return button;
}

// One face of a switch: a filled rounded tag with its word.
Engine::Ref<Engine::GameObject> SwitchFace(const std::string& name, Engine::Transform& parent,
                                           Engine::Color fill, Engine::Color ink, const std::string& word) {
    auto face = Layout::Image(name, parent, Layout::Stretched());
    face->SetSprite(Kit::Sprite("Panel"));
    face->SetType(Engine::UI::Image::Type::Sliced);
    face->SetColor(fill);
    // Neither the face nor its word takes taps, so they reach the switch's button.
    face->SetRaycastTarget(false);
    auto text = Kit::Title("Text", face->Transform(), Layout::Stretched(), word);
    text->SetFontSize(52);
    text->SetColor(ink);
    text->SetRaycastTarget(false);
    // The object is returned and not the image, so that the word goes on and off together with its
    // fill.
    return Engine::Ref<Engine::GameObject>(face->GameObject());
}

// A labelled on/off row: the word at the left, the switch at the right. The off face shows until
// the screen sets the state.
Engine::Ref<UI::Components::ToggleButton> SwitchRow(const std::string& name, Engine::Transform& card,
                                                    float top, const std::string& label) {
    auto row = Layout::Rect(name + "Row", card, Row(top, {kPillWidth, 140}));
    // The label takes 0.6 of the row, 480 of 800. The switch is 260 wide at the right end and
    // starts at 540, which leaves 60 between them.
    auto caption = Kit::Message("Label", *row, Area{{0, 0}, {0.6f, 1}, {0, 0.5f}, {0, 0}, {0, 0}}, label);
    caption->SetAlignment(Engine::UI::TextAnchor::MiddleLeft);
    caption->SetFontSize(60);
    auto button = Layout::Button(name, *row, Area{{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {260, 120}});
    // Fully transparent, so only the faces are seen; the image stays because the faces leave the
    // taps to the button.
    button->GetComponent<Engine::UI::Image>()->SetColor({1, 1, 1, 0});
    auto on = SwitchFace("On", button->Transform(), Kit::Palette::Icon, Kit::Palette::OnPrimary, "On");
    auto off = SwitchFace("Off", button->Transform(), kOffFill, Kit::Palette::SoftInk, "Off");
    on->SetActive(false);
    return button->GameObject().AddComponent<UI::Components::ToggleButton>(button, on, off);
}

}  // namespace

// Rows are placed by adding to top: music 110, vibration 280, caption 430, personal data 560,
// sign-in 750, support 940, links 1130, user id 1300. A changed step moves all the rows after it.
// The distances do not depend on what is shown, so a hidden sign-in button leaves its gap.
Zorbin::Navigation::ScreenTemplate SettingsScreenTemplate() {
    return Zorbin::Navigation::MakeScreenTemplate<SettingsScreen>("Screens/SettingsScreen", [](SettingsScreen&
                                                                                                   screen) {
        auto& root = Layout::MakeInteractive(screen);
        auto background = Layout::Image("Background", root, Layout::Stretched());
        background->SetColor(Kit::Palette::Cream);

        auto close = Layout::Button("CloseButton", root, Layout::TopLeft({40, 60}, kCloseButtonSize));
        Kit::MakeRoundButton(*close, "IconClose");
        screen.SetCloseButton(close);

        SettingsScreen::Controls controls;
        // The title is a button: its presses count towards the developers' menu.
        controls.headerButton = Layout::Button(
            "HeaderButton", root, Area{{0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -123}, {640, 150}});
        // Invisible but still there to be pressed; only the title inside it is drawn.
        controls.headerButton->GetComponent<Engine::UI::Image>()->SetColor({1, 1, 1, 0});
        Kit::Title("Title", controls.headerButton->Transform(), Layout::Stretched(), "Settings")
            ->SetFontSize(96);

        // Stretched over the page, then made 80 narrower and 360 lower and moved down by 60. That
        // leaves 40 at each side, 180 + 60 = 240 above and 180 - 60 = 120 below. The title button
        // ends at 123 + 75 = 198, so it stays clear of the card.
        auto card = Layout::Image("Card", root, Area{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -60}, {-80, -360}});
        Kit::MakePanel(*card);
        auto& panel = card->Transform();
        float top = 110;
        controls.sound = SwitchRow("Music", panel, top, "Music");
        controls.vibrations = SwitchRow("Vibration", panel, top += 170, "Vibration");

        auto forParents = Kit::Message("ForParents", panel, Row(top += 150, {kPillWidth, 70}), "For parents");
        forParents->SetFontSize(44);
        forParents->SetColor(Kit::Palette::SoftInk);
        // One of the two shows at a time (or neither): they share a row.
        const float personal = top += 130;
        controls.deletePersonalizationButton =
            Pill("DeletePersonalizationButton", panel, Row(personal, {kPillWidth, Kit::PillHeight}),
                 ButtonStyle::Secondary, "Delete my child's details");
        controls.rePersonalizeButton =
            Pill("RePersonalizeButton", panel, Row(personal, {kPillWidth, Kit::PillHeight}),
                 ButtonStyle::Secondary, "Tell us about your child");
        controls.loginButton = Pill("LoginButton", panel, Row(top += kRowGap, {kPillWidth, Kit::PillHeight}),
                                    ButtonStyle::Primary, "Sign in");
        controls.supportButton =
            Pill("SupportButton", panel, Row(top += kRowGap, {kPillWidth, Kit::PillHeight}),
                 ButtonStyle::Secondary, "Write to us");
        const float links = top += kRowGap;
        // Two halves of one row: centres at -205 and 205 with a width of 390 cover -400 to -10 and
        // 10 to 400, the full pill width with a gap of 20.
        controls.termsButton = Pill("TermsButton", panel, Row(links, {390, Kit::PillHeight}, -205),
                                    ButtonStyle::Secondary, "Terms");
        controls.policyButton = Pill("PolicyButton", panel, Row(links, {390, Kit::PillHeight}, 205),
                                     ButtonStyle::Secondary, "Privacy");

        controls.userIdButton = Layout::Button("UserIdButton", panel, Row(top += 170, {kPillWidth, 90}));
        controls.userIdButton->GetComponent<Engine::UI::Image>()->SetColor({1, 1, 1, 0});
        // This placeholder stays until ShowUserId has an id, and for good if the id cannot be
        // read.
        controls.userId =
            Kit::Message("UserId", controls.userIdButton->Transform(), Layout::Stretched(), "id: …");
        controls.userId->SetFontSize(40);
        controls.userId->SetColor(Kit::Palette::SoftInk);
        // Without rich text the underline tags around the id would show as plain letters.
        controls.userId->SetRichText(true);
        // Handed over last, when each field is filled: the struct is moved, so controls must not
        // be used after this.
        screen.SetControls(std::move(controls));
    });
}

// Fills the three button fields that the modal's Start hooks up, so they have to be set before
// Start runs. The cross in the corner and the keep button give the same answer, no.
Zorbin::Navigation::ScreenTemplate DeletePersonalizationModalCheckTemplate() {
    return Zorbin::Navigation::MakeScreenTemplate<DeletePersonalizationModalCheck>(
        "Modals/DeletePersonalizationModalCheck", [](DeletePersonalizationModalCheck& modal) {
            auto& root = Layout::MakeInteractive(modal);
            modal.SetBackground(Layout::BlurredBackdrop("Background", root));
            auto popup = Layout::Image("Popup", root, Layout::Centered(kPopupSize));
            Kit::MakePanel(*popup);
            auto group = popup->GameObject().AddComponent<Engine::UI::CanvasGroup>();
            // Faded in as it appears.
            group->SetAlpha(0);
            modal.SetPopup(popup, group);
            auto& panel = popup->Transform();
            modal.closeButton =
                Layout::Button("CloseButton", panel, Layout::TopRight({44, 44}, kCloseButtonSize));
            Kit::MakeRoundButton(*modal.closeButton, "IconClose");
            Kit::Title("Title", panel, Layout::Centered({720, 100}, {0, 200}), "Delete the details?");
            Kit::Message("Message", panel, Layout::Centered({700, 180}, {0, 30}),
                         "Your child's name, age and wishes will be forgotten. You can tell us again later.");
            // Keeping the data is the first, filled answer.
            modal.noButton = Pill("NoButton", panel, Layout::Centered({380, Kit::PillHeight}, {-200, -250}),
                                  ButtonStyle::Primary, "Keep");
            // Mirrors the keep button: centres at -200 and 200 with a width of 380 leave a gap of
            // 20 between the two and 50 to each edge of the 880 wide popup.
            modal.yesButton = Pill("YesButton", panel, Layout::Centered({380, Kit::PillHeight}, {200, -250}),
                                   ButtonStyle::Secondary, "Delete");
        });
}

}  // namespace UI::Navigation::Scenes::Main::Screens::SettingsScreen
