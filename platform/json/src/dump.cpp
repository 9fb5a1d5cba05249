/*
 * Writes a document model as JSON text by walking it recursively and appending to one output
 * string. Write picks a form by the value's type and calls itself for members and elements,
 * passing the level that sets the indentation. Strings and member names share one escaping
 * routine, and numbers are formatted into small stack buffers. Dump starts from an empty string,
 * while DumpTo adds to what the caller's string already holds.
 */
#include <charconv>
#include <cmath>

#include "json/value.h"
#include "utf8.h"

namespace Json {

namespace {

using Detail::Utf8SequenceLength;

// Bytes that need no change are skipped over and copied together when a byte that needs replacing,
// or the end, is reached. For a"b the run "a" is copied, then the escaped quote, and the new run
// starts at b.
void AppendString(std::string_view s, std::string& out) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    std::size_t run = 0;  // start of the bytes not yet copied
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (Detail::IsPlainStringByte(c)) {
            ++i;
            continue;
        }
        if (c >= 0x80) {
            // A length of zero means an ill-formed sequence. Control then drops to the switch,
            // whose default case replaces this one byte, and scanning resumes at the next.
            if (std::size_t length = Utf8SequenceLength(s, i)) {
                i += length;
                continue;
            }
        }
        out.append(s.data() + run, i - run);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 0xF];
                } else {
                    out += "\xEF\xBF\xBD";  // an ill-formed byte becomes U+FFFD
                }
        }
        // The replaced byte must stay out of the next run, so both positions move past it.
        run = ++i;
    }
    out.append(s.data() + run, s.size() - run);
    out += '"';
}

template <class Number>
void AppendInteger(Number n, std::string& out) {
    // The longest 64-bit values take 20 characters, sign included, so to_chars cannot run out of
    // room and its error code is not checked.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
    out.append(buffer, result.ptr);
}

void AppendFloat(double d, std::string& out) {
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, d);  // shortest round-trip form
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    out += text;
    // Without the suffix 5.0 would be written as 5 and parsed back as an integer. Text such as
    // 1e+30 already reads as a float because of its exponent and is left alone.
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

void NewLine(std::string& out, int level) {
    out += '\n';
    out.append(static_cast<std::size_t>(level) * 2, ' ');
}

// The level is that of the value itself: its children go one level deeper and its closing bracket
// returns to it. It has no effect on compact output.
void Write(const Value& value, std::string& out, bool indented, int level) {
    switch (value.type()) {
        case Value::value_t::null:
        case Value::value_t::discarded:
            out += "null";
            break;
        case Value::value_t::boolean:
            out += value.get<bool>() ? "true" : "false";
            break;
        case Value::value_t::number_integer:
            AppendInteger(value.get<std::int64_t>(), out);
            break;
        case Value::value_t::number_unsigned:
            AppendInteger(value.get<std::uint64_t>(), out);
            break;
        case Value::value_t::number_float:
            AppendFloat(value.get<double>(), out);
            break;
        case Value::value_t::string:
            AppendString(value.get_ref<const std::string&>(), out);
            break;
        case Value::value_t::binary:
            throw SerializationException("A binary value cannot be written as JSON text");
        case Value::value_t::object: {
            const auto& members = value.get_ref<const Value::object_t&>();
            // An empty object stays on one line in the indented format too, as does an empty array
            // below.
            if (members.empty()) {
                out += "{}";
                break;
            }
            out += '{';
            bool first = true;
            for (const auto& [name, member] : members) {
                if (!first) out += ',';
                first = false;
                if (indented) NewLine(out, level + 1);
                AppendString(name, out);
                out += indented ? ": " : ":";
                Write(member, out, indented, level + 1);
            }
            if (indented) NewLine(out, level);
            out += '}';
            break;
        }
        case Value::value_t::array: {
            const auto& elements = value.get_ref<const Value::array_t&>();
            if (elements.empty()) {
                out += "[]";
                break;
            }
            out += '[';
            bool first = true;
            for (const auto& element : elements) {
                if (!first) out += ',';
                first = false;
                if (indented) NewLine(out, level + 1);
                Write(element, out, indented, level + 1);
            }
            if (indented) NewLine(out, level);
            out += ']';
            break;
        }
    }
}

}  // namespace

// Text is appended as the walk proceeds, so if a binary value makes it throw, the part written
// before that remains in the caller's string.
void DumpTo(const Value& value, std::string& out, Format format) {
    Write(value, out, format == Format::Indented, 0);
}

std::string Dump(const Value& value, Format format) {
    std::string out;
    DumpTo(value, out, format);
    return out;
}

}  // namespace Json
