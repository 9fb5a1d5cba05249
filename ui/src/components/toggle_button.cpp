/*
 * Switches between two contents on a button click, activating one and deactivating the other.
 * Awake leaves both as they were set up until the first click or SetState.
 */
#include "ui/components/toggle_button.h"

namespace UI::Components {

ToggleButton::ToggleButton(Engine::Ref<Engine::UI::Button> button,
                           Engine::Ref<Engine::GameObject> activeContent,
                           Engine::Ref<Engine::GameObject> inactiveContent)
    : button(std::move(button)),
      activeContent(std::move(activeContent)),
      inactiveContent(std::move(inactiveContent)) {}

void ToggleButton::Awake() {
    button->OnClick().AddListener({this, &ToggleButton::OnClick});
}

void ToggleButton::OnDestroy() {
    if (auto alive = button.Lock()) alive->OnClick().RemoveListener({this, &ToggleButton::OnClick});
}

// Sets the state without telling subscribers, unlike a click.
void ToggleButton::SetState(bool status) {
    _status = status;
    ApplyContents();
}

void ToggleButton::OnClick() {
    _status = !_status;
    // Subscribers hear of the new state before the contents are switched.
    _onStateChange->OnNext(_status);
    ApplyContents();
}

void ToggleButton::ApplyContents() {
    activeContent->SetActive(_status);
    inactiveContent->SetActive(!_status);
}

}  // namespace UI::Components
