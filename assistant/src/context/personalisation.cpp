/*
 * Builds instructions out of templates and child-supplied text. CleanChildText reduces a raw text
 * to bounded, valid characters without braces; FillPlaceholders then puts such values in place of
 * {{name}} markers and reports whether a personal one was used.
 */
#include "assistant/context/personalisation.h"

#include <algorithm>

namespace Services::TextSpeech {
namespace {

// Length of the UTF-8 sequence starting with `lead`; 0 for a byte that cannot start one.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    // 0xC0 and 0xC1 could only begin overlong forms, and leads above 0xF4 lie past the last
    // Unicode code point, so all of these are refused.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// C0 and C1 controls, DEL, and the line and paragraph separators.
bool IsControl(std::string_view character) {
    const auto lead = static_cast<unsigned char>(character[0]);
    if (character.size() == 1) return lead < 0x20 || lead == 0x7F;
    // 0xC2 0x80 to 0xC2 0x9F encode the C1 controls; 0xC2 0xA0, the no-break space, is let
    // through.
    if (character.size() == 2) return lead == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0;
    return character == "\u2028" || character == "\u2029";
}

}  // namespace

// Works in a single pass: inserted values are never searched for markers themselves. A marker with
// an unknown name or an absent value stays in the text as written.
FilledInstruction FillPlaceholders(std::string_view instructionTemplate,
                                   const std::vector<PlaceholderValue>& values) {
    FilledInstruction filled;
    filled.text.reserve(instructionTemplate.size());
    std::size_t pos = 0;
    while (pos < instructionTemplate.size()) {
        const std::size_t open = instructionTemplate.find("{{", pos);
        if (open == std::string_view::npos) break;
        const std::size_t close = instructionTemplate.find("}}", open + 2);
        if (close == std::string_view::npos) break;
        const std::string_view name = instructionTemplate.substr(open + 2, close - open - 2);
        auto value = std::find_if(values.begin(), values.end(),
                                  [&](const PlaceholderValue& candidate) { return candidate.name == name; });
        if (value == values.end() || !value->value) {
            // Not one to fill: keep its first brace and look again from the next one.
            filled.text.append(instructionTemplate, pos, open + 1 - pos);
            // Moving on by one brace finds a marker behind an extra one: in "{{{userName}}" the
            // name first reads "{userName", and the second try fills userName after a literal "{".
            pos = open + 1;
            continue;
        }
        filled.text.append(instructionTemplate, pos, open - pos);
        filled.text += *value->value;
        // Only values really inserted count, and once set the flag stays set.
        filled.holdsPersonalData = filled.holdsPersonalData || value->personal;
        pos = close + 2;
    }
    // Copies what follows the last marker, including an opening "{{" that is never closed.
    filled.text.append(instructionTemplate, pos, std::string_view::npos);
    return filled;
}

// The limit counts bytes but never splits a character: with a limit of 4, "abcé" gives "abc",
// because the two-byte "é" would make 5.
std::string CleanChildText(std::string_view text, std::size_t maxBytes) {
    std::string clean;
    clean.reserve(std::min(text.size(), maxBytes));
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t length = SequenceLength(static_cast<unsigned char>(text[pos]));
        // The length is checked first, so a sequence cut off at the end of the text is not read
        // past it.
        bool valid = length != 0 && pos + length <= text.size();
        for (std::size_t i = 1; valid && i < length; ++i)
            valid = IsContinuation(static_cast<unsigned char>(text[pos + i]));
        if (!valid) {  // a broken byte is dropped, not passed on to the relay
            // Skips one byte only, so a good character right after a broken lead byte is kept.
            ++pos;
            continue;
        }
        const std::string_view character = text.substr(pos, length);
        pos += length;
        // Dropping the braces keeps a child's text from bringing placeholder markers into an
        // instruction. Dropped characters do not use up the limit.
        if (IsControl(character) || character == "{" || character == "}") continue;
        if (clean.size() + length > maxBytes) break;
        clean += character;
    }
    // Trimming follows the cut, so leading spaces use up the limit: "  Anna" with a limit of 5
    // becomes "Ann".
    const auto first = clean.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    // The tail goes first, as erasing the front would shift the positions.
    clean.erase(clean.find_last_not_of(' ') + 1);
    clean.erase(0, first);
    return clean;
}

}  // namespace Services::TextSpeech
