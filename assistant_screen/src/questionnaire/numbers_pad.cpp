/*
 * Reports a click on any of the pad's buttons as that button's number through one shared event,
 * and keeps the handlers so that OnDestroy can unsubscribe them.
 */
#include "assistant_screen/questionnaire/numbers_pad.h"

namespace UI::OnBoarding {

void NumbersPad::Awake() {
    Engine::Ref<NumbersPad> self(this);
    for (const auto& button : _buttons) {
        if (!button) continue;
        Engine::Ref<NumPadButton> target = button;
        Engine::Delegate<void()> handler([self, target] {
            // The value is read at the click, not at subscription, so a later change of the
            // button's number counts.
            if (self && target) self->_onNumberClick.Invoke(target->Value());
        });
        button->OnClick().AddListener(handler);
        _handlers.push_back(std::move(handler));
    }
}

void NumbersPad::OnDestroy() {
    for (std::size_t i = 0; i < _buttons.size() && i < _handlers.size(); ++i)
        if (_buttons[i].IsAlive()) _buttons[i]->OnClick().RemoveListener(_handlers[i]);
    _handlers.clear();
}

}  // namespace UI::OnBoarding
