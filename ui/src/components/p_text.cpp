/*
 * Keeps one string in step across several labels and can run a counting number through them. Awake
 * and SetText write the stored text to the labels. SetTextAsCounter starts a tween whose steps
 * rewrite both the stored text and the labels.
 */
#include "ui/components/p_text.h"

#include <cstdint>
#include <memory>

#include "components/text_labels.h"
#include "engine/exceptions.h"
#include "tween/tween.h"

namespace UI::Components {

PText::PText(std::string text, std::vector<Engine::Ref<Engine::UI::Text>> texts,
             Engine::Ref<Engine::UI::CanvasGroup> canvasGroup)
    : _text(std::move(text)), _texts(std::move(texts)), _canvasGroup(std::move(canvasGroup)) {}

void PText::Awake() {
    Detail::WriteToLabels(_texts, _text);
}

void PText::SetText(std::string text) {
    _text = std::move(text);
    Detail::WriteToLabels(_texts, _text);
}

void PText::SetTextAsCounter(int fromValue, int endValue, float duration, std::function<void()> onUpdate) {
    if (_texts.empty())
        throw System::InvalidOperationException("PText.SetTextAsCounter needs at least one label");
    // Checked up front because calling an empty std::function would throw std::bad_function_call
    // later, inside the tween.
    if (!onUpdate) throw System::ArgumentNullException("PText.SetTextAsCounter needs an update callback");
    Engine::Ref<Engine::UI::Text> counter = _texts.front();
    Engine::Ref<PText> self(this);
    // The tween belongs to the counting label: it stops when that label goes.
    // Counted in 64 bits: the distance between two 32-bit ends does not always fit in 32.
    Tween::Virtual<std::int64_t>(fromValue, endValue, duration,
                                 [counter, self, onUpdate = std::move(onUpdate)](std::int64_t value) {
                                     auto label = counter.Lock();
                                     auto owner = self.Lock();
                                     // Either may be destroyed while the tween runs; the step is
                                     // then skipped, callback included.
                                     if (!label || !owner) return;
                                     label->SetText(Detail::GroupThousands(value));
                                     // The stored text follows the count, so it holds what the
                                     // labels show: 1234567 gives "1,234,567".
                                     owner->_text = label->GetText();
                                     // Starts at 1 because the first label is the counter, already
                                     // written above.
                                     for (std::size_t i = 1; i < owner->_texts.size(); ++i)
                                         if (auto other = owner->_texts[i].Lock())
                                             other->SetText(owner->_text);
                                     onUpdate();
                                 })
        ->SetTarget(counter);
}

}  // namespace UI::Components
