#pragma once
// Filling the chat instructions' "{{name}}" placeholders. The child's data is written by parents
// and may hold anything, so it is cut and cleaned before it reaches an instruction, and the
// filling never looks again at text it has inserted.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Services::TextSpeech {

struct PlaceholderValue {
    std::string name;
    std::optional<std::string> value;  // none leaves the placeholder as it is written
    // Whether the value tells something about the child or the device (name, age, place, time):
    // an instruction holding one is not shared between children.
    bool personal = false;
};

struct FilledInstruction {
    std::string text;
    bool holdsPersonalData = false;
};

// One left-to-right pass: each "{{name}}" with a present value is replaced by it; inserted text
// is never scanned for placeholders. Unknown names and single braces are left as they are.
FilledInstruction FillPlaceholders(std::string_view instructionTemplate,
                                   const std::vector<PlaceholderValue>& values);

// Limits of the child's data inside an instruction, in bytes of UTF-8.
namespace ChildTextLimits {
inline constexpr std::size_t Name = 64;
inline constexpr std::size_t Wishes = 500;
inline constexpr std::size_t Topic = 48;
inline constexpr std::size_t Topics = 16;  // how many topics at most
}  // namespace ChildTextLimits

// The text without control characters and braces, blanks at both ends trimmed, cut at a
// character boundary to at most `maxBytes`.
std::string CleanChildText(std::string_view text, std::size_t maxBytes);

}  // namespace Services::TextSpeech
