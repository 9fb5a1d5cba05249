#pragma once
// A button shown and hidden by fading its canvas group. Shown: object active, button enabled,
// alpha 1. Hidden: object inactive, button disabled, alpha 0. Without a canvas group it only
// switches the button (a hidden one then stays active).
#include "async/task.h"
#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"

namespace UI::Components {

class FadingButton : public Engine::Behaviour {
  public:
    // Without a button it takes the one on its own object.
    explicit FadingButton(Engine::Ref<Engine::UI::Button> button = {}) : _button(std::move(button)) {}

    // Enables and activates, then fades in from 0; ends when the fade ends or is stopped.
    Async::Task<> Show(float duration);
    // Disables, fades out from 1 and deactivates at the end; a Show during the fade stops it and
    // the object stays active.
    Async::Task<> Hide(float duration);

    Engine::Ref<Engine::UI::Button> ButtonComponent() const { return _button; }

  protected:
    void Awake() override;

  private:
    Engine::Ref<Engine::UI::Button> _button;
    Engine::Ref<Engine::UI::CanvasGroup> _canvasGroup;
};

}  // namespace UI::Components
