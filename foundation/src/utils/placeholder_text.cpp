/*
 * Replaces each "{0}" in a text with a value, in one pass from left to right.
 */
#include "foundation/utils/placeholder_text.h"

namespace Utils {

std::string FillPlaceholder(std::string_view text, std::string_view value) {
    static constexpr std::string_view kPlaceholder = "{0}";
    std::string result;
    result.reserve(text.size());
    for (std::size_t from = 0;;) {
        const auto found = text.find(kPlaceholder, from);
        if (found == std::string_view::npos) {
            result.append(text.substr(from));
            return result;
        }
        result.append(text.substr(from, found - from)).append(value);
        // The search resumes in the source text, so a "{0}" inside the value is not filled again.
        from = found + kPlaceholder.size();
    }
}

}  // namespace Utils
