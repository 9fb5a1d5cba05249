#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Json::Detail {

// Bytes that stand for themselves inside a JSON string: printable ASCII but '"' and '\\'.
inline constexpr struct PlainBytes {
    bool Table[256];
    constexpr PlainBytes() : Table() {
        for (int c = 0x20; c < 0x80; ++c) Table[c] = c != '"' && c != '\\';
    }
    constexpr bool operator()(unsigned char c) const { return Table[c]; }
} IsPlainStringByte;

// Length of the well-formed UTF-8 sequence that starts at s[i] (a byte of 0x80 or above), 0
// when it is ill-formed: no overlong forms, no surrogates, nothing past U+10FFFF.
inline std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
    auto continuation = [&](std::size_t k, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
        return k < s.size() && static_cast<unsigned char>(s[k]) >= lo &&
               static_cast<unsigned char>(s[k]) <= hi;
    };
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0xC2 && c <= 0xDF) return continuation(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        const unsigned char lo = c == 0xE0 ? 0xA0 : 0x80;
        const unsigned char hi = c == 0xED ? 0x9F : 0xBF;
        return continuation(i + 1, lo, hi) && continuation(i + 2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        const unsigned char lo = c == 0xF0 ? 0x90 : 0x80;
        const unsigned char hi = c == 0xF4 ? 0x8F : 0xBF;
        return continuation(i + 1, lo, hi) && continuation(i + 2) && continuation(i + 3) ? 4 : 0;
    }
    return 0;
}

inline void AppendUtf8(std::uint32_t codePoint, std::string& out) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

}  // namespace Json::Detail
