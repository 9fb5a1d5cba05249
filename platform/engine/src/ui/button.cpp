/*
 * Runs the click callback for a left-button click, but only while the button is active and
 * interactable.
 */
#include "engine/ui/button.h"

namespace Engine::UI {

void Button::Click() {
    if (!IsActive() || !IsInteractable()) return;
    _onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    Click();
}

}  // namespace Engine::UI
