#pragma once
// Reading the numbers that plugin messages carry as text.
#include <optional>
#include <string_view>

namespace Speech {

// A whole decimal integer, optionally signed, nothing else; throws System::FormatException.
int ParseInteger(std::string_view text);
// A decimal number ("0.5", "-3", "1e-2"); nothing for any other text.
std::optional<float> ParseDecimal(std::string_view text);

}  // namespace Speech
