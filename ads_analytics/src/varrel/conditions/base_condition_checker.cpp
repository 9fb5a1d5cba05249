/*
 * Compares a property with the listed values of a condition, as numbers, texts or versions.
 * Numbers and versions share Compare, while texts have their own operators and ignore case.
 * Versions are first cut into three digit groups by FindVersionParts. An unknown operator or an
 * empty list gives false.
 */
#include "ads_analytics/varrel/conditions/base_condition_checker.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace QuilloSdk::Varrel::Conditions::Checkers {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The digit groups of the first version in the text, each a view into it.
std::array<std::string_view, 3> FindVersionParts(std::string_view text) {
    // Text beyond this length is ignored. The returned views point into the caller's text, which
    // must outlive them.
    text = text.substr(0, BaseConditionChecker::kMaxVersionTextLength);
    std::array<std::string_view, 3> parts{};
    std::size_t at = 0;
    while (at < text.size() && !IsDigit(text[at])) ++at;
    for (std::size_t part = 0; part < parts.size() && at < text.size(); ++part) {
        if (part > 0) {
            // A dot counts only when digits follow it.
            if (text[at] != '.' || at + 1 >= text.size() || !IsDigit(text[at + 1])) break;
            ++at;
        }
        const std::size_t start = at;
        while (at < text.size() && IsDigit(text[at])) ++at;
        parts[part] = text.substr(start, at - start);
    }
    return parts;
}

std::uint64_t ReadPart(std::string_view digits) {
    constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t number = 0;
    for (char c : digits) {
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, so a huge part stops at the maximum instead of wrapping round
        // to a small number. 18446744073709551615 still fits; with a last digit of 6 it is capped.
        // An empty part reads as 0.
        if (number > (kMax - digit) / 10) return kMax;
        number = number * 10 + digit;
    }
    return number;
}

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    // The cast to unsigned char is needed because tolower is undefined for negative values. It
    // works byte by byte, so letters that take several bytes in UTF-8 are not folded.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

// The order operators look at the first listed value, the others at all of them.
template <class T>
bool Compare(const T& value, std::string_view condition, const std::vector<T>& listed) {
    // Even "!=" fails on an empty list.
    if (listed.empty()) return false;
    const T& first = listed.front();
    if (condition == "<") return value < first;
    if (condition == "<=") return value <= first;
    if (condition == ">") return value > first;
    if (condition == ">=") return value >= first;
    // With 5 against the list 3, 5, "=" holds because 5 is listed, and ">" holds because 5 is
    // above the first value, 3.
    const bool any = std::find(listed.begin(), listed.end(), value) != listed.end();
    if (condition == "=") return any;
    if (condition == "!=") return !any;
    return false;
}

}  // namespace

bool BaseConditionChecker::TestNumeric(double propValue, std::string_view condition,
                                       const std::vector<double>& conditionValues) {
    // Equality is exact, with no tolerance for rounding.
    return Compare(propValue, condition, conditionValues);
}

bool BaseConditionChecker::TestString(std::string_view propValue, std::string_view condition,
                                      const std::vector<std::string>& conditionValues) {
    const bool contains = condition == "contains";
    // Order operators such as "<" have no meaning for texts and fail here.
    if (!contains && condition != "not_contains" && condition != "=" && condition != "!=") return false;
    if (conditionValues.empty()) return false;
    const std::string value = Lowered(propValue);
    bool any = false;
    for (const std::string& listed : conditionValues) {
        const std::string item = Lowered(listed);
        // An empty listed text is found in every value, so it makes "contains" true and
        // "not_contains" false.
        if (contains || condition == "not_contains" ? value.find(item) != std::string::npos : value == item) {
            any = true;
            break;
        }
    }
    // The negated operators hold when no listed text matches: "iPhone 12" fails "not_contains" for
    // the list "ipad", "phone".
    return condition == "=" || contains ? any : !any;
}

bool BaseConditionChecker::TestVersion(std::string_view propValue, std::string_view condition,
                                       const std::vector<std::string>& conditionValues) {
    std::vector<Version> versions;
    versions.reserve(conditionValues.size());
    // Parts are compared as numbers, so 1.10 is above 1.9 and 2.1 equals 2.1.0. A text without
    // digits reads as 0.0.0 and so counts as lower than 1.0.
    for (const std::string& listed : conditionValues) versions.push_back(ReadVersion(listed));
    return Compare(ReadVersion(propValue), condition, versions);
}

std::string BaseConditionChecker::GetCorrectVersionString(std::string_view versionString) {
    std::string result;
    for (std::string_view part : FindVersionParts(versionString)) {
        if (!result.empty()) result += '.';
        // Missing parts are filled with 0 and digits are kept as written: "v12.4-beta" becomes
        // "12.4.0", and "1.02" becomes "1.02.0".
        result += part.empty() ? std::string_view("0") : part;
    }
    return result;
}

BaseConditionChecker::Version BaseConditionChecker::ReadVersion(std::string_view versionString) {
    const auto parts = FindVersionParts(versionString);
    return {ReadPart(parts[0]), ReadPart(parts[1]), ReadPart(parts[2])};
}

}  // namespace QuilloSdk::Varrel::Conditions::Checkers
