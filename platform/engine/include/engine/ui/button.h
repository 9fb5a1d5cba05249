#pragma once
// A selectable that raises OnClick when tapped (or clicked with the left mouse button) while it is
// active, enabled and interactable.
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace Engine::UI {

class Button final : public Cloneable<Button, Selectable>, public IPointerClickHandler {
  public:
    using ButtonClickedEvent = UIEvent<>;

    Button() = default;
    Button(const Button&) = default;

    ButtonClickedEvent& OnClick() { return _onClick; }

    // A click from code: what a tap on it does (nothing while it is inactive, disabled or not
    // interactable). OnClick().Invoke() calls the listeners unconditionally.
    void Click();

    void OnPointerClick(PointerEventData& eventData) override;

  private:
    ButtonClickedEvent _onClick;
};

}  // namespace Engine::UI
