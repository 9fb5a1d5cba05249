/*
 * Typed access to persisted settings. The bool, int and string dictionaries go straight to the
 * preferences, a bool being kept as an int. The long, float and double dictionaries only turn
 * stored text into a number here, all through one parser that does not depend on the locale. Text
 * that is not wholly a number in range reads as 0 rather than raising an error.
 */
#include "foundation/utils/persistent/persistent_dictionaries.h"

#include <cctype>
#include <charconv>
#include <string_view>

namespace Utils::Persistent {

namespace {
// The number text without surrounding white space and a leading "+", which the platform's
// number parsing accepts and from_chars does not.
std::string_view NumberPart(std::string_view text) {
    // isspace is undefined for negative values, and plain char may be signed, hence the cast.
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    // "+5" becomes "5". "+-5" keeps its plus, so that it is rejected instead of being read as -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    return text;
}

// The whole text as a T, or 0.
template <class T>
T ParseOrZero(const std::string& stringValue) {
    std::string_view text = NumberPart(stringValue);
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12abc" parses as 12 but stops at the "a", so the result is 0; an out-of-range number gives
    // 0 too.
    if (ec != std::errc() || end != text.data() + text.size()) return T{};
    return value;
}
}  // namespace

bool PersistentBoolDictionary::GetPrefValue(const std::string& key, bool defaultValue) const {
    // Any non-zero int reads as true.
    return Preferences().GetInt(key, defaultValue ? 1 : 0) != 0;
}

void PersistentBoolDictionary::SetPrefValue(const std::string& key, bool value) {
    Preferences().SetInt(key, value ? 1 : 0);
}

int PersistentIntDictionary::GetPrefValue(const std::string& key, int defaultValue) const {
    return Preferences().GetInt(key, defaultValue);
}

void PersistentIntDictionary::SetPrefValue(const std::string& key, int value) {
    Preferences().SetInt(key, value);
}

std::string PersistentStringDictionary::GetPrefValue(const std::string& key, std::string defaultValue) const {
    return Preferences().GetString(key, defaultValue);
}

void PersistentStringDictionary::SetPrefValue(const std::string& key, std::string value) {
    Preferences().SetString(key, value);
}

std::int64_t PersistentLongDictionary::ConvertFromString(const std::string& stringValue) const {
    return ParseOrZero<std::int64_t>(stringValue);
}

float PersistentFloatDictionary::ConvertFromString(const std::string& stringValue) const {
    return ParseOrZero<float>(stringValue);
}

double PersistentDoubleDictionary::ConvertFromString(const std::string& stringValue) const {
    return ParseOrZero<double>(stringValue);
}

}  // namespace Utils::Persistent
