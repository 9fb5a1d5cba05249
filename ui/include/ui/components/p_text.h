#pragma once
// One text value shown by several labels at once (a title and its shadow, say); the first label
// can also count up or down to a number.
#include <functional>
#include <string>
#include <vector>

#include "engine/objects/component.h"
#include "engine/objects/ref.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"

namespace UI::Components {

class PText : public Engine::Behaviour {
  public:
    PText(std::string text, std::vector<Engine::Ref<Engine::UI::Text>> texts,
          Engine::Ref<Engine::UI::CanvasGroup> canvasGroup = {});

    // Stores the text and writes it to every label in order.
    void SetText(std::string text);
    // Counts the first label from `fromValue` to `endValue` over `duration` seconds (default
    // ease), each step written with a comma between groups of three digits whatever the locale;
    // after each step the other labels take the first one's text and `onUpdate` runs (to append a
    // unit, say). Returns at once. Throws System::InvalidOperationException without labels and
    // System::ArgumentNullException without `onUpdate`.
    void SetTextAsCounter(int fromValue, int endValue, float duration, std::function<void()> onUpdate);

    const std::string& Text() const noexcept { return _text; }
    Engine::Ref<Engine::UI::CanvasGroup> CanvasGroup() const { return _canvasGroup; }

  protected:
    void Awake() override;

  private:
    std::string _text;
    std::vector<Engine::Ref<Engine::UI::Text>> _texts;
    Engine::Ref<Engine::UI::CanvasGroup> _canvasGroup;
};

}  // namespace UI::Components
