// A JSON reader that builds the document directly: strings are copied in runs, containers are
// tracked on an explicit stack (so depth costs no native stack), members are appended without a
// lookup and duplicates resolved once per object.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "json/value.h"
#include "utf8.h"

namespace Json {

namespace {

using Members = Value::object_t;
using MemberVector = Members::Container;

// Fills slots, which are null values already placed in their parent. For [1,{}] ParseValue opens
// the array, First adds a slot, ParseValue stores 1, and Next takes the comma and adds a second
// slot. ParseValue opens the object there, First sees it close at once, and Next takes the ']' and
// finds the stack empty. The read position moves forward through the text, apart from small steps
// back to place an error message.
class Parser {
  public:
    Parser(std::string_view text, const Limits& limits) : _text(text), _at(0), _maxDepth(limits.MaxDepth) {
        if (_text.substr(0, 3) == "\xEF\xBB\xBF") _at = 3;  // a byte order mark
    }

    Value Run() {
        Value root;
        Value* slot = &root;
        for (;;) {
            // True means a container was opened and First must look inside it. A scalar, or a
            // container that proves empty, goes on to Next instead.
            if (ParseValue(*slot)) {
                slot = First(*slot);
                if (slot) continue;
            }
            slot = Next();
            if (!slot) break;
        }
        SkipWhitespace();
        // Next returned null, so the one value is complete; anything but whitespace after it is an
        // error.
        if (!AtEnd()) Fail("unexpected text after the value");
        return root;
    }

  private:
    // Parses a scalar into `out`, or opens a container (true) whose first element comes next.
    bool ParseValue(Value& out) {
        SkipWhitespace();
        if (AtEnd()) Fail("unexpected end of input; expected a value");
        switch (_text[_at]) {
            case '{':
                Open(out, Value::value_t::object);
                return true;
            case '[':
                Open(out, Value::value_t::array);
                return true;
            case '"':
                // The slot becomes an empty string first, so the characters are decoded straight
                // into their final place.
                out = Value(Value::value_t::string);
                ++_at;
                ParseString(out.get_ref<std::string&>());
                return false;
            case 't':
                Literal("true");
                out = true;
                return false;
            case 'f':
                Literal("false");
                out = false;
                return false;
            case 'n':
                Literal("null");
                out = nullptr;
                return false;
            case ']':
            case '}':
                // This is where a trailing comma in an array ends up: in [1,] Next adds a slot
                // after the comma and the ']' is found in its place.
                Fail(std::string("expected a value, found '") + _text[_at] + "'");
            default:
                if (_text[_at] == '-' || IsDigit(_text[_at])) {
                    ParseNumber(out);
                    return false;
                }
                Fail("invalid literal");
        }
    }

    void Open(Value& out, Value::value_t kind) {
        // With a limit of 2, the third bracket of [[[ throws. Scalars do not count towards the
        // depth.
        if (_open.size() >= _maxDepth)
            throw LimitException("JSON text nests deeper than " + std::to_string(_maxDepth) + " levels");
        ++_at;
        out = Value(kind);
        // The stack keeps the address of the slot, so the value must not move until it is popped
        // again.
        _open.push_back(&out);
    }

    // The slot of the first element of a container just opened, or null when it is empty (and
    // so already closed). Slots stay valid: a container grows only while it is the innermost.
    Value* First(Value& container) {
        SkipWhitespace();
        const char close = container.is_array() ? ']' : '}';
        if (!AtEnd() && _text[_at] == close) {
            ++_at;
            _open.pop_back();
            return nullptr;
        }
        return container.is_array() ? NewElement(container) : NewMember(container);
    }

    // After a value: the slot of the next element of the innermost container, closing those
    // that end; null when the document is complete.
    Value* Next() {
        // Loops because several containers can end in a row: after the 1 in [[1]] both brackets
        // are taken here before null is returned.
        while (!_open.empty()) {
            Value& container = *_open.back();
            SkipWhitespace();
            if (AtEnd()) Fail("unexpected end of input");
            const char c = _text[_at++];
            if (c == ',') return container.is_array() ? NewElement(container) : NewMember(container);
            if (container.is_array() && c == ']') {
                _open.pop_back();
            } else if (container.is_object() && c == '}') {
                // Runs while the object is still the innermost, when its members are complete and
                // no pointer into them is in use.
                RemoveDuplicates(container);
                _open.pop_back();
            } else {
                // Steps back onto the unexpected character so that the reported column is its own.
                --_at;
                Fail(container.is_array() ? "expected ',' or ']'" : "expected ',' or '}'");
            }
        }
        return nullptr;
    }

    Value* NewElement(Value& array) {
        auto& elements = array.get_ref<Value::array_t&>();
        // Growth may move earlier elements, which is harmless because they are finished and not on
        // the stack.
        elements.emplace_back();
        return &elements.back();
    }

    Value* NewMember(Value& object) {
        SkipWhitespace();
        if (AtEnd()) Fail("unexpected end of input; expected a member name");
        if (_text[_at] != '"') Fail("expected a member name in double quotes");
        ++_at;
        std::string name;
        ParseString(name);
        SkipWhitespace();
        if (AtEnd()) Fail("unexpected end of input; expected ':'");
        if (_text[_at] != ':') Fail("expected ':' after a member name");
        ++_at;
        // The library's ordered object is a vector of pairs whose own insertion searches for the
        // name first, which would make large objects quadratic. Appending to the vector avoids
        // that but lets duplicates in until the object closes.
        auto& members = static_cast<MemberVector&>(object.get_ref<Members&>());
        members.emplace_back(std::move(name), Value());
        return &members.back().second;
    }

    // After the opening quote.
    void ParseString(std::string& out) {
        // Marks the first byte not yet copied. Plain bytes and complete UTF-8 sequences extend the
        // run; a quote or an escape ends it.
        std::size_t run = _at;
        for (;;) {
            if (AtEnd()) Fail("unexpected end of input in a string");
            const unsigned char c = static_cast<unsigned char>(_text[_at]);
            if (Detail::IsPlainStringByte(c)) {
                ++_at;
                continue;
            }
            if (c >= 0x80) {
                const std::size_t length = Detail::Utf8SequenceLength(_text, _at);
                // Input is held to a stricter rule than output: the text writer replaces such
                // bytes, while here they are an error.
                if (length == 0) Fail("ill-formed UTF-8 in a string");
                _at += length;
                continue;
            }
            out.append(_text.data() + run, _at - run);
            if (c == '"') {
                ++_at;
                return;
            }
            if (c < 0x20) Fail("control character in a string must be escaped");
            // ParseEscape steps over the current byte without looking at it. So between 0x20 and
            // 0x7F, IsPlainStringByte must reject nothing but the quote and the backslash.
            ParseEscape(out);
            run = _at;
        }
    }

    // At the backslash.
    void ParseEscape(std::string& out) {
        ++_at;
        if (AtEnd()) Fail("unexpected end of input in a string");
        const char c = _text[_at++];
        switch (c) {
            case '"':
                out += '"';
                return;
            case '\\':
                out += '\\';
                return;
            case '/':
                out += '/';
                return;
            case 'b':
                out += '\b';
                return;
            case 'f':
                out += '\f';
                return;
            case 'n':
                out += '\n';
                return;
            case 'r':
                out += '\r';
                return;
            case 't':
                out += '\t';
                return;
            case 'u':
                break;
            default:
                // Back onto the letter after the backslash, for the error position.
                --_at;
                Fail("invalid escape in a string");
        }
        std::uint32_t codePoint = HexQuad();
        // A low surrogate cannot come first; one that follows a high surrogate is consumed further
        // down.
        if (codePoint >= 0xDC00 && codePoint <= 0xDFFF) Fail("unpaired UTF-16 surrogate in a string");
        if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
            if (_text.substr(_at, 2) != "\\u") Fail("unpaired UTF-16 surrogate in a string");
            _at += 2;
            const std::uint32_t low = HexQuad();
            if (low < 0xDC00 || low > 0xDFFF) Fail("unpaired UTF-16 surrogate in a string");
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (low - 0xDC00);
        }
        Detail::AppendUtf8(codePoint, out);
    }

    // Accumulates four digits in base 16, so 00e9 gives 233. The position advances after a digit
    // is accepted, so an error points at the offending character.
    std::uint32_t HexQuad() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i, ++_at) {
            if (AtEnd()) Fail("unexpected end of input in a string");
            const char c = _text[_at];
            int digit = -1;
            if (c >= '0' && c <= '9') digit = c - '0';
            if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            if (digit < 0) Fail("\\u must be followed by four hex digits");
            value = value * 16 + static_cast<std::uint32_t>(digit);
        }
        return value;
    }

    // Integers as unsigned (non-negative) or signed 64-bit values when they fit, floats and
    // larger integers as doubles.
    void ParseNumber(Value& out) {
        const std::size_t start = _at;
        const bool negative = _text[_at] == '-';
        if (negative) ++_at;
        // The grammar is checked by hand before any conversion because std::from_chars also takes
        // forms that JSON forbids, such as "1." or "inf".
        if (AtEnd() || !IsDigit(_text[_at])) Fail("invalid number; expected a digit");
        // A leading zero stands alone. In 012 the number ends after the 0, and the 1 is then
        // rejected as unexpected text.
        if (_text[_at] == '0')
            ++_at;
        else
            SkipDigits();
        bool integral = true;
        if (!AtEnd() && _text[_at] == '.') {
            ++_at;
            if (AtEnd() || !IsDigit(_text[_at])) Fail("invalid number; expected a digit after '.'");
            SkipDigits();
            integral = false;
        }
        if (!AtEnd() && (_text[_at] == 'e' || _text[_at] == 'E')) {
            ++_at;
            if (!AtEnd() && (_text[_at] == '+' || _text[_at] == '-')) ++_at;
            if (AtEnd() || !IsDigit(_text[_at])) Fail("invalid number; expected a digit in the exponent");
            SkipDigits();
            integral = false;
        }
        const char* first = _text.data() + start;
        const char* last = _text.data() + _at;
        // 18446744073709551615 still fits the unsigned type. One more is out of range, so control
        // falls through and the number is read as a double.
        if (integral) {
            if (negative) {
                std::int64_t value = 0;
                if (auto [end, error] = std::from_chars(first, last, value);
                    error == std::errc() && end == last) {
                    out = value;
                    return;
                }
            } else {
                std::uint64_t value = 0;
                if (auto [end, error] = std::from_chars(first, last, value);
                    error == std::errc() && end == last) {
                    out = value;
                    return;
                }
            }
        }
        double value = 0;
        auto [end, error] = std::from_chars(first, last, value);
        // std::from_chars reports this for values too large and too small alike and leaves the
        // result unset. std::strtod tells them apart: 1e400 becomes infinite and 1e-400 zero. It
        // needs a terminated string, hence the copy of the token.
        if (error == std::errc::result_out_of_range) {
            // Overflow is an error; underflow reads as zero.
            const std::string token(first, last);
            value = std::strtod(token.c_str(), nullptr);
            if (!std::isfinite(value)) {
                // The error is placed at the start of the number, not after it.
                _at = start;
                Fail("number overflow parsing '" + token.substr(0, 40) + "'");
            }
        } else if (error != std::errc() || end != last) {
            _at = start;
            Fail("invalid number");
        }
        out = value;
    }

    void SkipDigits() {
        while (!AtEnd() && IsDigit(_text[_at])) ++_at;
    }

    void Literal(std::string_view word) {
        // Compares just the length of the word. In "truex" the word matches and the x is rejected
        // by whatever step comes next.
        if (_text.substr(_at, word.size()) != word) Fail("invalid literal");
        _at += word.size();
    }

    void SkipWhitespace() {
        while (_at < _text.size()) {
            const char c = _text[_at];
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return;
            ++_at;
        }
    }

    bool AtEnd() const { return _at >= _text.size(); }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    [[noreturn]] void Fail(const std::string& problem) const {
        // Line and column are counted from the start of the text when an error occurs, so normal
        // parsing carries no cost for them. Both start at 1, and columns count bytes: a two-byte
        // character advances the column by two.
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < _at && i < _text.size(); ++i) {
            if (_text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        throw ParseException("Invalid JSON at line " + std::to_string(line) + ", column " +
                             std::to_string(column) + ": " + problem);
    }

    static bool HasDuplicates(const MemberVector& members) {
        // Up to eight members need at most 28 comparisons and no allocation. Larger objects use a
        // hash set of views into the names, which stay put because the vector is not changed
        // meanwhile.
        if (members.size() <= 8) {
            for (std::size_t i = 0; i < members.size(); ++i)
                for (std::size_t j = i + 1; j < members.size(); ++j)
                    if (members[i].first == members[j].first) return true;
            return false;
        }
        std::unordered_set<std::string_view> seen;
        seen.reserve(members.size());
        for (const auto& member : members)
            if (!seen.insert(member.first).second) return true;
        return false;
    }

    // A repeated member keeps its first place and takes the last value.
    static void RemoveDuplicates(Value& object) {
        auto& members = static_cast<MemberVector&>(object.get_ref<Members&>());
        // Objects without duplicates leave here untouched, so the rebuild below is paid for just
        // when a name repeats.
        if (members.size() < 2 || !HasDuplicates(members)) return;
        Members kept;
        auto& keptVector = static_cast<MemberVector&>(kept);
        std::unordered_map<std::string_view, std::size_t> place;
        // For {"a":1,"b":2,"a":3} the third pair finds "a" at place 0 and overwrites its value,
        // giving {"a":3,"b":2}. Names are copied but values moved, so the views in the map keep
        // pointing at intact names in the old members.
        for (auto& [name, value] : members) {
            auto [it, inserted] = place.try_emplace(name, keptVector.size());
            if (inserted)
                keptVector.emplace_back(name, std::move(value));
            else
                keptVector[it->second].second = std::move(value);
        }
        // The map's views refer to names that the next assignment destroys, so it is emptied
        // first.
        place.clear();
        object.get_ref<Members&>() = std::move(kept);
    }

    // Not owned: the caller's text must outlive the parser.
    std::string_view _text;
    std::size_t _at;
    std::size_t _maxDepth;
    // Containers not yet closed, outermost first, as pointers into the document being built.
    std::vector<Value*> _open;
};

}  // namespace

Value Parse(std::string_view text, const Limits& limits) {
    // Checked before a single byte is parsed. Text of exactly the limit is accepted.
    if (text.size() > limits.MaxTextSize)
        throw LimitException("JSON text of " + std::to_string(text.size()) + " bytes exceeds the limit of " +
                             std::to_string(limits.MaxTextSize) + " bytes");
    return Parser(text, limits).Run();
}

}  // namespace Json
