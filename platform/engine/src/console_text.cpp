/*
 * Turns rich text into console text: known tags are removed and, for a terminal, replaced by ANSI
 * escapes, while other text in angle brackets stays as written. ConsoleText cuts the message at
 * the brackets and offers each candidate tag to a Renderer. The Renderer remembers the open styles
 * and colours, so an inner tag that closes gives way to the outer one, and Finish resets whatever
 * the message left open.
 */
#include "engine/console_text.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

namespace Engine {

namespace {
struct Rgb {
    std::uint8_t r, g, b;
};

struct NamedColour {
    std::string_view name;
    Rgb rgb;
};

// The colour names rich text knows.
constexpr std::array<NamedColour, 23> kNamedColours{{
    {"aqua", {0, 255, 255}},    {"black", {0, 0, 0}},           {"blue", {0, 0, 255}},
    {"brown", {165, 42, 42}},   {"cyan", {0, 255, 255}},        {"darkblue", {0, 0, 160}},
    {"fuchsia", {255, 0, 255}}, {"green", {0, 128, 0}},         {"grey", {128, 128, 128}},
    {"gray", {128, 128, 128}},  {"lightblue", {173, 216, 230}}, {"lime", {0, 255, 0}},
    {"magenta", {255, 0, 255}}, {"maroon", {128, 0, 0}},        {"navy", {0, 0, 128}},
    {"olive", {128, 128, 0}},   {"orange", {255, 165, 0}},      {"purple", {128, 0, 128}},
    {"red", {255, 0, 0}},       {"silver", {192, 192, 192}},    {"teal", {0, 128, 128}},
    {"white", {255, 255, 255}}, {"yellow", {255, 255, 0}},
}};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes a name in lower case or # with six or eight hex digits, either of them in double quotes if
// wished. In #ff8000 the pair 80 gives 8 * 16 + 0 = 128.
std::optional<Rgb> ParseColour(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    if (value.starts_with('#')) {
        std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        std::uint8_t channels[3];
        for (int i = 0; i < 3; ++i) {
            int high = HexDigit(hex[2 * i]), low = HexDigit(hex[2 * i + 1]);
            if (high < 0 || low < 0) return std::nullopt;
            channels[i] = static_cast<std::uint8_t>(high * 16 + low);
        }
        // The last two of eight digits must be valid hex but are otherwise ignored, as the result
        // has no alpha.
        if (hex.size() == 8 && (HexDigit(hex[6]) < 0 || HexDigit(hex[7]) < 0)) return std::nullopt;
        return Rgb{channels[0], channels[1], channels[2]};
    }
    for (const auto& named : kNamedColours)
        if (named.name == value) return named.rgb;
    return std::nullopt;
}

std::string Foreground(const Rgb& rgb) {
    // The longest escape, with three channels of 255, takes 19 characters and a terminator, so it
    // fits.
    char escape[24];
    std::snprintf(escape, sizeof escape, "\x1b[38;2;%d;%d;%dm", rgb.r, rgb.g, rgb.b);
    return escape;
}

class Renderer {
  public:
    explicit Renderer(bool terminal) : _terminal(terminal) {}

    // Whether `tag` (the text between "<" and ">") is one of ours; its escape goes to `out`.
    bool Apply(std::string_view tag, std::string& out) {
        if (tag == "b" || tag == "i") {
            // Depth is counted because ANSI bold and italic do not nest: with two bold tags open,
            // the first closing tag must not end the style.
            int& depth = tag == "b" ? _bold : _italic;
            if (depth++ == 0) Emit(out, tag == "b" ? "\x1b[1m" : "\x1b[3m");
            return true;
        }
        if (tag == "/b" || tag == "/i") {
            int& depth = tag == "/b" ? _bold : _italic;
            // A closing tag without an opening one is still removed from the text, but emits
            // nothing and leaves the depth at zero.
            if (depth > 0 && --depth == 0) Emit(out, tag == "/b" ? "\x1b[22m" : "\x1b[23m");
            return true;
        }
        if (tag.starts_with("color=")) {
            auto rgb = ParseColour(tag.substr(6));
            if (!rgb) return false;
            _colours.push_back(*rgb);
            Emit(out, Foreground(*rgb));
            return true;
        }
        if (tag == "/color") {
            if (!_colours.empty()) _colours.pop_back();
            // ANSI has no way to return to the previous colour, so the outer one is sent again.
            // With none left, 39 restores the terminal's default.
            Emit(out, _colours.empty() ? "\x1b[39m" : Foreground(_colours.back()));
            return true;
        }
        // Size tags are recognised only so that they vanish from the text; no escape is sent for
        // them.
        return tag.starts_with("size=") || tag == "/size";
    }

    void Finish(std::string& out) const {
        if (_bold > 0 || _italic > 0 || !_colours.empty()) Emit(out, "\x1b[0m");
    }

  private:
    void Emit(std::string& out, std::string_view escape) const {
        // Without a terminal the tags are still tracked and removed, and only the escapes are left
        // out.
        if (_terminal) out += escape;
    }

    bool _terminal;
    int _bold = 0;
    int _italic = 0;
    std::vector<Rgb> _colours;
};
}  // namespace

std::string ConsoleText(std::string_view message, bool terminal) {
    std::string out;
    out.reserve(message.size());
    Renderer renderer(terminal);
    std::size_t i = 0;
    while (i < message.size()) {
        std::size_t open = message.find('<', i);
        if (open == std::string_view::npos) break;
        out.append(message.substr(i, open - i));
        // Looking for either bracket keeps a lone "<" from swallowing a later tag: in "a < b <i>"
        // the search stops at the second "<", the first is copied as text, and the scan resumes
        // right after it.
        std::size_t close = message.find_first_of("<>", open + 1);
        if (close != std::string_view::npos && message[close] == '>' &&
            renderer.Apply(message.substr(open + 1, close - open - 1), out)) {
            i = close + 1;
        } else {
            out += '<';
            i = open + 1;
        }
    }
    if (i < message.size()) out.append(message.substr(i));
    renderer.Finish(out);
    return out;
}

}  // namespace Engine
