/*
 * Splits UTF-8 text into markup and shown characters in one forward pass. Walk asks ReadTag about
 * each '<' and either reports a tag or takes CodePointLength bytes as one character. Between steps
 * it carries just the position and whether a noparse span is open. Callbacks get byte offsets into
 * the source, not character indexes.
 */
#pragma once
// The rich-text walker UI texts and the text layout share, so that both see the same markup and
// count the same characters.
#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>

namespace Engine::UI::RichText::Detail {

// Entries must be lower case, because ReadTag lowers the name it reads before the lookup. A name
// that is not listed stays visible as plain text.
inline constexpr std::array<std::string_view, 40> kTagNames = {
    "align",     "allcaps",     "alpha",         "b",      "br",        "color",       "cspace",
    "font",      "font-weight", "gradient",      "i",      "indent",    "line-height", "line-indent",
    "link",      "lowercase",   "margin",        "mark",   "material",  "mspace",      "nobr",
    "noparse",   "page",        "pos",           "rotate", "s",         "size",        "smallcaps",
    "space",     "sprite",      "strikethrough", "style",  "sub",       "sup",         "u",
    "uppercase", "voffset",     "width",         "quad",   "underline",
};

enum class TagKind { None, Markup, Sprite, LineBreak, NoParseOpen, NoParseClose };

struct Tag {
    TagKind kind = TagKind::None;
    std::size_t length = 0;
};

// The tag starting at text[at] == '<', if it is one.
inline Tag ReadTag(std::string_view text, std::size_t at) {
    std::size_t close = text.find('>', at + 1);
    if (close == std::string_view::npos) return {};
    std::string_view inner = text.substr(at + 1, close - at - 1);
    // A stray '<' must not swallow a real tag further on, so another '<' or a line break before
    // the '>' leaves it a plain character.
    if (inner.empty() || inner.find('<') != std::string_view::npos ||
        inner.find('\n') != std::string_view::npos)
        return {};
    const std::size_t length = close - at + 1;
    bool closing = inner.front() == '/';
    if (closing) inner.remove_prefix(1);
    // '#' followed by hex digits alone is markup without a name lookup; a bare '#' fails the size
    // test.
    if (!closing && inner.size() >= 2 && inner.front() == '#' &&
        std::all_of(inner.begin() + 1, inner.end(), [](unsigned char c) { return std::isxdigit(c) != 0; }))
        return {TagKind::Markup, length};
    std::string name;
    for (char c : inner) {
        if (!(std::isalpha(static_cast<unsigned char>(c)) || c == '-')) break;
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (name.empty() || std::find(kTagNames.begin(), kTagNames.end(), name) == kTagNames.end()) return {};
    // The name must be followed by the end of the tag, '=' or a space. "size=20" passes, while
    // "b1" reads the name "b", meets '1' and stays text.
    const char after = name.size() < inner.size() ? inner[name.size()] : '\0';
    if (after != '\0' && after != '=' && after != ' ') return {};
    // Has to come before the general closing case, or Walk could not tell the end of a noparse
    // span from other markup.
    if (name == "noparse") return {closing ? TagKind::NoParseClose : TagKind::NoParseOpen, length};
    if (closing) return {TagKind::Markup, length};
    if (name == "sprite") return {TagKind::Sprite, length};
    if (name == "br") return {TagKind::LineBreak, length};
    return {TagKind::Markup, length};
}

inline std::size_t CodePointLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t n = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 1;
    // Clipped first so that the loop below cannot read past the end. The result stays at least 1,
    // which keeps Walk moving over broken input.
    n = std::min(n, text.size() - at);
    // A malformed sequence counts its lead byte alone.
    for (std::size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
    return n;
}

// Walks the text: `onTag(position, tag)` for markup, `onChar(position, length, shown)` for what
// is shown (`shown` is the text it shows). Either returns false to stop.
template <class OnTag, class OnChar>
void Walk(std::string_view text, OnTag onTag, OnChar onChar) {
    bool noParse = false;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            Tag tag = ReadTag(text, i);
            // Inside a noparse span only its closing tag counts; other tags fall through and are
            // shown character by character.
            bool isTag = noParse ? tag.kind == TagKind::NoParseClose : tag.kind != TagKind::None;
            if (isTag) {
                if (tag.kind == TagKind::NoParseOpen) noParse = true;
                if (tag.kind == TagKind::NoParseClose) noParse = false;
                bool go = true;
                // A sprite fills one character place but shows an empty string, so counting adds 1
                // where stripping adds nothing. A line break also counts as 1.
                if (tag.kind == TagKind::Sprite)
                    go = onChar(i, tag.length, std::string_view{});
                else if (tag.kind == TagKind::LineBreak)
                    go = onChar(i, tag.length, std::string_view{"\n"});
                else
                    go = onTag(i, tag.length);
                if (!go) return;
                i += tag.length;
                continue;
            }
        }
        std::size_t n = CodePointLength(text, i);
        if (!onChar(i, n, text.substr(i, n))) return;
        i += n;
    }
}

}  // namespace Engine::UI::RichText::Detail
