/*
 * Classifies single code points by fixed ranges and, for combining marks, by HarfBuzz's Unicode
 * data. The functions keep no state and see no neighbours, so sequences are the caller's business.
 */
#include "text/code_points.h"

#include <hb.h>

#include <algorithm>
#include <iterator>
#include <utility>

namespace Engine::Text {

namespace {
using Range = std::pair<char32_t, char32_t>;

// Emoji shown in colour without a variation selector (the common blocks and the symbols of the
// Miscellaneous Symbols blocks with default emoji presentation).
constexpr Range kEmojiRanges[] = {
    {0x231A, 0x231B},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},   {0x23F3, 0x23F3},   {0x25FD, 0x25FE},
    {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
    {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},   {0x26D4, 0x26D4},
    {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},   {0x26FA, 0x26FA},   {0x26FD, 0x26FD},
    {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},   {0x274C, 0x274C},   {0x274E, 0x274E},
    {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF},
    {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F1E6, 0x1F1FF}, {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF},
    {0x1F7E0, 0x1F7EB}, {0x1F900, 0x1FAFF},
};
}  // namespace

bool IsEmojiPresentation(char32_t c) noexcept {
    // This is the start of the first table range and lets ordinary Latin text skip the search; it
    // must follow the table if an earlier range is added.
    if (c < 0x231A) return false;
    // The search needs the ranges sorted and free of overlap. It finds the first range starting
    // after c, so only the one before can hold c: for 0x231B that range ends at 0x231B and
    // matches, while 0x231C lies past its end.
    auto it = std::upper_bound(std::begin(kEmojiRanges), std::end(kEmojiRanges), c,
                               [](char32_t value, const Range& range) { return value < range.first; });
    return it != std::begin(kEmojiRanges) && c <= std::prev(it)->second;
}

bool ExtendsPrevious(char32_t c) noexcept {
    // The joiner, skin tones and tag characters are not marks by general category, so the lookup
    // below would miss them.
    if (c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0x1F3FB && c <= 0x1F3FF) || c == 0x20E3 ||
        (c >= 0xE0020 && c <= 0xE007F))
        return true;
    // Combining marks start at U+0300, so lower characters avoid the HarfBuzz call.
    if (c < 0x300) return false;
    const auto category = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
    return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

bool IsInvisibleControl(char32_t c) noexcept {
    // Carriage return counts as invisible, while the no-break space at 0xA0 is just outside the
    // second range.
    return (c < 0x20 && c != '\t' && c != '\n') || (c >= 0x7F && c < 0xA0);
}

}  // namespace Engine::Text
