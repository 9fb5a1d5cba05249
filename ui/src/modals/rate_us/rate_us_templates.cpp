/*
 * Builds the rating popup: a panel with a close button, two texts, a row of stars and a submit
 * button. The widgets the modal works with are gathered in a Parts value and handed over in one
 * call at the end, before the modal's Awake, which dereferences them. Each star carries its own
 * rating and sprites, so the modal deals with stars just by index and rating.
 */
#include "ui/modals/rate_us/rate_us_templates.h"

#include <string>

#include "engine/ui/canvas_group.h"
#include "shell/shell_layout.h"
#include "shell/ui_kit.h"
#include "ui/modals/rate_us/rate_us_modal.h"

namespace UI::Root::Templates {

using namespace UI::Shell::Layout;
namespace Kit = UI::Shell::Kit;
using Modal = UI::Navigation::Root::ModalsNavigator::Modals::RateUsModal::RateUsModal;

namespace {
constexpr int kStars = 5;
constexpr float kStarSize = 150;
// Centre to centre, so stars of 150 have gaps of 10. The row is 4 * 160 + 150 = 790 wide and fits
// the 900 panel with 55 to spare on each side.
constexpr float kStarPitch = 160;
}  // namespace

Zorbin::Navigation::ScreenTemplate RateUsModal() {
    return Zorbin::Navigation::MakeScreenTemplate<Modal>("Modals/RateUsModal", [](Modal& modal) {
        auto& root = MakeInteractive(modal);
        modal.SetBackground(BlurredBackdrop("Background", root));
        auto popup = Image("Popup", root, Centered({900, 860}));
        Kit::MakePanel(*popup);
        // The same group goes to SetPopup below, so the fade acts on the panel and its children
        // together.
        auto group = popup->GameObject().AddComponent<Engine::UI::CanvasGroup>();
        // Faded in as it appears.
        group->SetAlpha(0);
        modal.SetPopup(popup, group);
        auto& panel = popup->Transform();
        Modal::Parts parts;
        parts.closeButton = Button("CloseButton", panel, TopRight({44, 44}, {120, 126}));
        Kit::MakeRoundButton(*parts.closeButton, "IconClose");
        Kit::Title("Title", panel, Centered({720, 100}, {0, 250}), "Do you like Mooble?");
        Kit::Message("Message", panel, Centered({720, 120}, {0, 140}), "Tap the stars to tell us.");
        for (int i = 0; i < kStars; ++i) {
            // Index 2 is the middle of five, which puts the centres at -320, -160, 0, 160 and 320.
            // The 2 is tied to kStars: another count needs another middle to stay centred. Names
            // and ratings count from 1, the index from 0.
            auto button =
                Button("Star" + std::to_string(i + 1), panel,
                       Centered({kStarSize, kStarSize}, {(static_cast<float>(i) - 2) * kStarPitch, -20}));
            auto image = button->GetComponent<Engine::UI::Image>();
            image->SetSprite(Kit::Sprite("StarOff"));
            auto star =
                button->GameObject()
                    .AddComponent<UI::Navigation::Root::ModalsNavigator::RateUsModal::Components::Star>();
            // Star::Awake subscribes to this button, so the fields must be set before it runs.
            star->SetFields(i + 1, button, image, Kit::Sprite("StarOn"), Kit::Sprite("StarOff"));
            // The order matters: RateUsModal::OnStar compares a star's index in this vector with
            // the rating.
            parts.stars.push_back(star);
        }
        parts.submitButton = Button("SubmitButton", panel, Centered({440, Kit::PillHeight}, {0, -250}));
        Kit::MakePill(*parts.submitButton, Kit::ButtonStyle::Primary, "Send");
        // Taken from the button's own object so that the modal can swap between the two sprites
        // below when it enables or disables submitting.
        parts.submitButtonImage = parts.submitButton->GetComponent<Engine::UI::Image>();
        parts.submitButtonSpriteActive = Kit::Sprite("ButtonPrimary");
        parts.submitButtonSpriteInactive = Kit::Sprite("ButtonDisabled");
        modal.SetParts(std::move(parts));
    });
}

}  // namespace UI::Root::Templates
