/*
 * Strips, counts, cuts and escapes marked-up UI text. The three reading functions run the shared
 * Walk with small callbacks, so they agree on what is markup and what is shown; Escape goes the
 * other way and writes text that Walk will show literally.
 */
#include "engine/ui/rich_text.h"

#include "ui/rich_text_walk.h"

namespace Engine::UI::RichText {

using Detail::Walk;

std::string StripTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    Walk(
        text, [](std::size_t, std::size_t) { return true; },
        [&out](std::size_t, std::size_t, std::string_view shown) {
            out += shown;
            return true;
        });
    return out;
}

int CharacterCount(std::string_view text) {
    int count = 0;
    Walk(
        text, [](std::size_t, std::size_t) { return true; },
        [&count](std::size_t, std::size_t, std::string_view) {
            ++count;
            return true;
        });
    return count;
}

// Cuts after `count` shown characters but copies the source with its markup. Both callbacks test
// the limit first, so a tag behind the last kept character is dropped: a bold "ab" cut at 1 keeps
// the opening tag and "a", not the closing tag.
std::string Prefix(std::string_view text, int count) {
    std::string out;
    int shown = 0;
    Walk(
        text,
        [&](std::size_t at, std::size_t length) {
            if (shown >= count) return false;
            out += text.substr(at, length);
            return true;
        },
        [&](std::size_t at, std::size_t length, std::string_view) {
            if (shown >= count) return false;
            out += text.substr(at, length);
            ++shown;
            return true;
        });
    return out;
}

std::string Escape(std::string_view text) {
    // Inside the span the '<' reads up to the '>' of "</noparse>", and a tag never holds a '<'.
    static constexpr std::string_view kShownBracket = "<noparse><</noparse>";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '<')
            out += kShownBracket;
        else
            out += c;
    }
    return out;
}

}  // namespace Engine::UI::RichText
