/*
 * Keeps one caption in step across several labels: the stored string is written to them on Awake
 * and again whenever SetText replaces it.
 */
#include "ui/components/p_button.h"

#include "components/text_labels.h"

namespace UI::Components {

PButton::PButton(std::string text, std::vector<Engine::Ref<Engine::UI::Text>> texts,
                 Engine::Ref<Engine::UI::Button> button)
    : _text(std::move(text)), _texts(std::move(texts)), _button(std::move(button)) {}

void PButton::Awake() {
    Detail::WriteToLabels(_texts, _text);
}

void PButton::SetText(std::string text) {
    _text = std::move(text);
    Detail::WriteToLabels(_texts, _text);
}

}  // namespace UI::Components
