/*
 * ParseStyledText turns UTF-8 text into one StyledChar per shown character. Plain text is cut into
 * code points and decoded directly. Rich text goes through the shared walker, whose first callback
 * feeds tags to the Styler and whose second adds characters in the style current at that point, so
 * the callbacks depend on running in text order.
 */
#include "text/styled_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

#include "text/code_points.h"
#include "ui/rich_text_walk.h"

namespace Engine::Text {

namespace {

// Expects a non-empty slice holding one code point; its length picks the lead byte's mask and the
// smallest value allowed. E2 82 AC gives 0x2, then 0x82, then 0x20AC.
char32_t Decode(std::string_view s) {
    const auto byte = [&s](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(s[i])); };
    char32_t c = 0;
    char32_t min = 0;
    switch (s.size()) {
        case 1:
            return byte(0) < 0x80 ? byte(0) : kReplacementCharacter;
        case 2:
            c = byte(0) & 0x1F, min = 0x80;
            break;
        case 3:
            c = byte(0) & 0x0F, min = 0x800;
            break;
        default:
            c = byte(0) & 0x07, min = 0x10000;
            break;
    }
    for (std::size_t i = 1; i < s.size(); ++i) c = (c << 6) | (byte(i) & 0x3F);
    // Rejects surrogates, values past the Unicode range and overlong forms: C1 81 decodes to 0x41,
    // which is below the two-byte minimum of 0x80.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kReplacementCharacter;
    return c;
}

// The value is a view into the source text, or into nothing, so a Tag must not outlive that text.
struct Tag {
    std::string name;
    std::string_view value;
    bool closing = false;
};

// The markup must include its opening and closing bracket, since one character is cut from each
// end.
Tag ParseTag(std::string_view markup) {
    Tag tag;
    std::string_view inner = markup.substr(1, markup.size() - 2);
    if (!inner.empty() && inner.front() == '/') {
        tag.closing = true;
        inner.remove_prefix(1);
    }
    // A bare colour such as #ff0000 is short for a color tag; the hash stays in the value for the
    // colour parser.
    if (!inner.empty() && inner.front() == '#') {
        tag.name = "color";
        tag.value = inner;
        return tag;
    }
    const std::size_t equals = inner.find('=');
    for (char c : inner.substr(0, equals)) {
        if (c == ' ') break;
        tag.name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (equals != std::string_view::npos) {
        tag.value = inner.substr(equals + 1);
        if (tag.value.size() >= 2 && tag.value.front() == '"' && tag.value.back() == '"')
            tag.value = tag.value.substr(1, tag.value.size() - 2);
    }
    return tag;
}

// A <size=…> value against the current size; the current size when it is not a size.
float ParseSize(std::string_view value, float current, float fontSize) {
    // The result is a multiple of the font size. At font size 20 and current 1, "30" gives 1.5,
    // "+10" gives 1.5 and "2em" gives 2; "50%" halves the current size, but a signed percentage
    // changes nothing.
    char sign = 0;
    if (!value.empty() && (value.front() == '+' || value.front() == '-')) {
        sign = value.front();
        value.remove_prefix(1);
    }
    float number = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The sign was removed above because from_chars does not accept a plus. A second minus would
    // make the number negative and is refused here.
    if (error != std::errc{} || number < 0) return current;
    const std::string_view unit(end, static_cast<std::size_t>(value.data() + value.size() - end));
    if (unit == "%") return sign ? current : current * number / 100;
    if (unit == "em")
        number *= fontSize;
    else if (!unit.empty() && unit != "px")
        return current;
    const float units = number / fontSize;
    return sign == '+' ? current + units : sign == '-' ? std::max(0.0f, current - units) : units;
}

// Colours and sizes are stacks whose first entry is the text's own style and is never popped, so
// surplus closing tags do no harm. Tags with other names change nothing.
class Styler {
  public:
    Styler(Color color, float fontSize, std::vector<StyledChar>& out) : _out(out), _fontSize(fontSize) {
        _colors.push_back(color);
    }

    void Apply(const Tag& tag) {
        if (tag.name == "b") {
            _bold = std::max(0, _bold + (tag.closing ? -1 : 1));
        } else if (tag.name == "color") {
            if (tag.closing) {
                if (_colors.size() > 1) _colors.pop_back();
            } else {
                // An unreadable colour pushes the current one again, so that its closing tag still
                // has an entry to pop.
                _colors.push_back(ColorUtility::ParseHtmlString(tag.value).value_or(_colors.back()));
            }
        } else if (tag.name == "size") {
            if (tag.closing) {
                if (_sizes.size() > 1) _sizes.pop_back();
            } else {
                _sizes.push_back(ParseSize(tag.value, _sizes.back(), _fontSize));
            }
        }
    }

    void Add(char32_t codePoint, bool hidden = false) {
        _out.push_back({codePoint, _colors.back(), _sizes.back(), _bold > 0, hidden});
    }

  private:
    std::vector<StyledChar>& _out;
    float _fontSize;
    std::vector<Color> _colors;
    std::vector<float> _sizes{1.0f};
    int _bold = 0;
};

}  // namespace

void ParseStyledText(std::string_view text, bool richText, Color color, float fontSize,
                     std::vector<StyledChar>& out) {
    out.clear();
    // ParseSize divides by the font size, so zero or less is replaced by 1.
    Styler styler(color, fontSize > 0 ? fontSize : 1, out);
    if (!richText) {
        for (std::size_t i = 0; i < text.size();) {
            const std::size_t n = UI::RichText::Detail::CodePointLength(text, i);
            styler.Add(Decode(text.substr(i, n)));
            i += n;
        }
        return;
    }
    UI::RichText::Detail::Walk(
        text,
        [&](std::size_t at, std::size_t length) {
            styler.Apply(ParseTag(text.substr(at, length)));
            return true;
        },
        [&](std::size_t, std::size_t length, std::string_view shown) {
            // Nothing shown means a hidden character that still takes an index. Shown text of a
            // different length than its source becomes a line break.
            if (shown.empty())
                styler.Add(0, true);
            else
                styler.Add(shown.size() == length ? Decode(shown) : U'\n');
            return true;
        });
}

}  // namespace Engine::Text
