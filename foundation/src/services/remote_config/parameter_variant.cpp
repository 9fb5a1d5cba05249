/*
 * Reads one JSON value as text, bool, integer or floating-point number, whatever type it was
 * stored as. Each reader branches on the JSON type and falls back to an empty string, false or 0
 * when the value does not convert; StringValue writes arrays and objects out as JSON. Text is
 * trimmed before it is read as a bool or a number, and it must convert as a whole.
 */
#include "foundation/services/remote_config/parameter_variant.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <system_error>

namespace Services::RemoteConfig {

namespace {

std::string_view Trimmed(std::string_view text) {
    auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Only text is lowered, so word must be given in lower case.
bool EqualsIgnoreCase(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
    return true;
}

template <class T>
bool TryParse(std::string_view raw, T& number) {
    std::string_view text = Trimmed(raw);
    // std::from_chars takes a minus sign but no plus, so a leading plus is dropped here and " +12"
    // reads as 12.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Text left over after the number is a failure: "12px" stops at the p and is refused, although
    // 12 was read.
    return error == std::errc() && stop == text.data() + text.size();
}

std::string NumberText(double number) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace

std::string ParameterVariant::StringValue() const {
    switch (_value.type()) {
        case Json::value_t::null:
        case Json::value_t::discarded:
            return {};
        case Json::value_t::string:
            return _value.get<std::string>();
        case Json::value_t::boolean:
            return _value.get<bool>() ? "True" : "False";
        case Json::value_t::number_integer:
            return std::to_string(_value.get<std::int64_t>());
        case Json::value_t::number_unsigned:
            return std::to_string(_value.get<std::uint64_t>());
        case Json::value_t::number_float:
            return std::isfinite(_value.get<double>()) ? NumberText(_value.get<double>()) : std::string();
        default:
            return ::Json::Dump(_value);
    }
}

bool ParameterVariant::BoolValue() const {
    if (_value.is_boolean()) return _value.get<bool>();
    if (_value.is_number()) return _value.get<double>() != 0;
    // The text "1" is therefore false, while the number 1 is true.
    if (_value.is_string()) return EqualsIgnoreCase(Trimmed(_value.get_ref<const std::string&>()), "true");
    return false;
}

std::int64_t ParameterVariant::LongValue() const {
    // Tested before is_number_integer, which is true for unsigned values too. A value above the
    // int64 maximum has no int64 form and gives 0.
    if (_value.is_number_unsigned()) {
        auto number = _value.get<std::uint64_t>();
        return number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? 0
                   : static_cast<std::int64_t>(number);
    }
    if (_value.is_number_integer()) return _value.get<std::int64_t>();
    if (_value.is_number_float()) {
        // std::nearbyint rounds ties to even under the default rounding mode.
        double rounded = std::nearbyint(_value.get<double>());
        // The upper bound is exclusive because 2^63 is a double but not an int64. So 2.5 gives 2,
        // 3.5 gives 4 and 1e19 gives 0.
        bool inRange =
            std::isfinite(rounded) && rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0;
        return inRange ? static_cast<std::int64_t>(rounded) : 0;
    }
    if (_value.is_boolean()) return _value.get<bool>() ? 1 : 0;
    if (_value.is_string()) {
        std::int64_t number = 0;
        // Text is not rounded: "3.7" stops at the point and gives 0, while the number 3.7 gives 4.
        return TryParse(_value.get_ref<const std::string&>(), number) ? number : 0;
    }
    return 0;
}

double ParameterVariant::DoubleValue() const {
    if (_value.is_number()) return _value.get<double>();
    if (_value.is_boolean()) return _value.get<bool>() ? 1 : 0;
    if (_value.is_string()) {
        double number = 0;
        // std::from_chars also accepts "inf" and "nan"; both give 0 here.
        return TryParse(_value.get_ref<const std::string&>(), number) && std::isfinite(number) ? number : 0;
    }
    return 0;
}

}  // namespace Services::RemoteConfig
