#include "components/text_labels.h"

#include <cstdlib>

namespace UI::Components::Detail {

void WriteToLabels(const std::vector<Engine::Ref<Engine::UI::Text>>& labels, const std::string& text) {
    for (const auto& label : labels)
        if (auto alive = label.Lock()) alive->SetText(text);
}

std::string GroupThousands(long long value) {
    const bool negative = value < 0;
    std::string text;
    int inGroup = 0;
    // Digit by digit from the remainder, so the most negative value needs no negation.
    do {
        if (inGroup == 3) {
            text.insert(text.begin(), ',');
            inGroup = 0;
        }
        text.insert(text.begin(), static_cast<char>('0' + std::llabs(value % 10)));
        value /= 10;
        ++inGroup;
    } while (value != 0);
    if (negative) text.insert(text.begin(), '-');
    return text;
}

}  // namespace UI::Components::Detail
