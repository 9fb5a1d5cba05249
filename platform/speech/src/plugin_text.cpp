/*
 * Parses a whole text as a number, independent of the locale. ParseInteger throws on bad input,
 * while ParseDecimal returns nullopt.
 */
#include "speech/plugin_text.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/exceptions.h"

namespace Speech {

int ParseInteger(std::string_view text) {
    auto begin = text.data();
    auto end = text.data() + text.size();
    // from_chars takes a minus but no plus sign.
    if (begin != end && *begin == '+') ++begin;
    int value = 0;
    auto [last, error] = std::from_chars(begin, end, value);
    // Empty text, trailing characters as in "7x" and values beyond int all throw.
    if (begin == end || error != std::errc{} || last != end)
        throw System::FormatException("The input string was not in a correct format.");
    return value;
}

std::optional<float> ParseDecimal(std::string_view text) {
    float value = 0;
    auto [last, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan", hence the finite check.
    if (text.empty() || error != std::errc{} || last != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace Speech
