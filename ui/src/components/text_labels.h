#pragma once
// What the multi-label text components share.
#include <string>
#include <vector>

#include "engine/objects/ref.h"
#include "engine/ui/text.h"

namespace UI::Components::Detail {

// Writes `text` to every label that is still there, in order.
void WriteToLabels(const std::vector<Engine::Ref<Engine::UI::Text>>& labels, const std::string& text);

// "-1,234,567": groups of three digits joined by commas, whatever the locale.
std::string GroupThousands(long long value);

}  // namespace UI::Components::Detail
