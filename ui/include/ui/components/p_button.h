#pragma once
// A button whose caption is one text value shown by several labels.
#include <string>
#include <vector>

#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace UI::Components {

class PButton : public Engine::Behaviour {
  public:
    PButton(std::string text, std::vector<Engine::Ref<Engine::UI::Text>> texts,
            Engine::Ref<Engine::UI::Button> button);

    // Stores the text and writes it to every label in order.
    void SetText(std::string text);

    const std::string& Text() const noexcept { return _text; }
    Engine::Ref<Engine::UI::Button> ButtonComponent() const { return _button; }

  protected:
    void Awake() override;

  private:
    std::string _text;
    std::vector<Engine::Ref<Engine::UI::Text>> _texts;
    Engine::Ref<Engine::UI::Button> _button;
};

}  // namespace UI::Components
