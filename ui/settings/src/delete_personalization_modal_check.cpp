/*
 * Turns the clicks on the three buttons into one yes-or-no result. Start hooks the buttons up, and
 * the first answer completes the source behind GetAwaiter; TrySetResult leaves a result that is
 * already set alone.
 */
#include "ui/settings/delete_personalization_modal_check.h"

namespace UI::Navigation::Scenes::Main::Screens::SettingsScreen {

void DeletePersonalizationModalCheck::Start() {
    DefaultModal::Start();
    if (closeButton) closeButton->OnClick().AddListener({this, &DeletePersonalizationModalCheck::OnNo});
    if (noButton) noButton->OnClick().AddListener({this, &DeletePersonalizationModalCheck::OnNo});
    if (yesButton) yesButton->OnClick().AddListener({this, &DeletePersonalizationModalCheck::OnYes});
}

void DeletePersonalizationModalCheck::OnDestroy() {
    // Lock picks out the buttons that still exist, and each is unhooked with the same pair of
    // object and method that Start added.
    if (auto button = closeButton.Lock())
        button->OnClick().RemoveListener({this, &DeletePersonalizationModalCheck::OnNo});
    if (auto button = noButton.Lock())
        button->OnClick().RemoveListener({this, &DeletePersonalizationModalCheck::OnNo});
    if (auto button = yesButton.Lock())
        button->OnClick().RemoveListener({this, &DeletePersonalizationModalCheck::OnYes});
    // A modal taken away unanswered (its queue cleared) answers no.
    _awaiterTCS.TrySetResult(false);
    DefaultModal::OnDestroy();
}

}  // namespace UI::Navigation::Scenes::Main::Screens::SettingsScreen
