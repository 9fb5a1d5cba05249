#pragma once
// A pad of number buttons, each carrying the value its template gives it and showing it as its
// label; OnNumberClick is raised with the tapped button's value.
#include <vector>

#include "assistant_screen/questionnaire/animate_button.h"
#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "foundation/utils/events.h"

namespace UI::OnBoarding {

class NumPadButton final : public AnimateButton {
  public:
    void SetValue(int value) { _value = value; }
    int Value() const noexcept { return _value; }

  private:
    int _value = 0;
};

class NumbersPad final : public Engine::Behaviour {
  public:
    void SetButtons(std::vector<Engine::Ref<NumPadButton>> buttons) { _buttons = std::move(buttons); }
    const std::vector<Engine::Ref<NumPadButton>>& Buttons() const noexcept { return _buttons; }
    Utils::Events::Event<int>& OnNumberClick() { return _onNumberClick; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    std::vector<Engine::Ref<NumPadButton>> _buttons;
    std::vector<Engine::Delegate<void()>> _handlers;
    Utils::Events::InvokableEvent<int> _onNumberClick;
};

}  // namespace UI::OnBoarding
