/*
 * Creates, parses, formats and hashes GUIDs held as 16 bytes in the order of their text digits.
 * TryParse settles the length and strips brackets before ParseDigits reads the digits, and Parse
 * turns its empty result into an exception. ToString writes the hyphenated form that TryParse
 * accepts again.
 */
#include "json/guid.h"

#include <cstring>
#include <random>

#include "engine/exceptions.h"

namespace System {

namespace {
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Indexes the text without bounds checks, so the caller must pass exactly 32 characters, or 36
// with hyphens. The hyphens before bytes 4, 6, 8 and 10 fall at text positions 8, 13, 18 and 23.
std::optional<Guid> ParseDigits(std::string_view text, bool hyphens) {
    Guid::Bytes bytes{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (hyphens && (i == 4 || i == 6 || i == 8 || i == 10)) {
            if (text[at] != '-') return std::nullopt;
            ++at;
        }
        const int high = HexValue(text[at]), low = HexValue(text[at + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
        at += 2;
    }
    return Guid(bytes);
}
}  // namespace

Guid Guid::NewGuid() {
    // One generator per thread, seeded at that thread's first call, so calls need no lock.
    static thread_local std::mt19937_64 engine([] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }());
    Bytes bytes;
    const std::uint64_t high = engine(), low = engine();
    std::memcpy(bytes.data(), &high, 8);
    std::memcpy(bytes.data() + 8, &low, 8);
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return Guid(bytes);
}

std::optional<Guid> Guid::TryParse(std::string_view text) {
    if (text.size() == 32) return ParseDigits(text, false);
    // Brackets must match and must enclose the hyphenated form; 32 bare digits in braces have
    // length 34 and are refused.
    if (text.size() == 38 &&
        ((text.front() == '{' && text.back() == '}') || (text.front() == '(' && text.back() == ')')))
        text = text.substr(1, 36);
    if (text.size() == 36) return ParseDigits(text, true);
    return std::nullopt;
}

Guid Guid::Parse(std::string_view text) {
    if (auto guid = TryParse(text)) return *guid;
    throw FormatException(
        "Guid should contain 32 digits with 4 dashes (xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx).");
}

std::string Guid::ToString() const {
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < _bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += hex[_bytes[i] >> 4];
        text += hex[_bytes[i] & 0xF];
    }
    return text;
}

}  // namespace System

std::size_t std::hash<System::Guid>::operator()(const System::Guid& guid) const noexcept {
    std::uint64_t high, low;
    std::memcpy(&high, guid.ToByteArray().data(), 8);
    std::memcpy(&low, guid.ToByteArray().data() + 8, 8);
    // Without the multiplication, two equal halves would cancel to zero under the XOR.
    return std::hash<std::uint64_t>{}(high ^ (low * 0x9E3779B97F4A7C15ULL));
}
