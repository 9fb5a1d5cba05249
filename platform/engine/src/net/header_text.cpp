/*
 * Compares, trims and checks pieces of HTTP headers without allocating.
 */
#include "net/header_text.h"

#include <algorithm>
#include <cctype>

namespace Engine::Net::Detail {

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // The size test must come first, since equal reads b for the whole length of a.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// The result is a view into the caller's text and must not outlive it.
std::string_view Trim(std::string_view text) {
    auto space = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

bool IsToken(std::string_view text) {
    static constexpr std::string_view kSymbols = "!#$%&'*+-.^_`|~";
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalnum(c) || kSymbols.find(static_cast<char>(c)) != std::string_view::npos;
    });
}

bool IsSafeHeaderValue(std::string_view text) {
    // The explicit length 3 keeps the NUL in the search set, where a plain literal would end
    // before it.
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

}  // namespace Engine::Net::Detail
