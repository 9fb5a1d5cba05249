/*
 * Reads, builds and prints version numbers of two to four non-negative components. Parse is the
 * throwing form of TryParse, which splits the text at its dots and picks the constructor by the
 * number of parts. The longer constructors delegate to the shorter ones, so components are checked
 * from major down to revision. ToString takes a negative build or revision as absent.
 */
#include "profile/migrations/version.h"

#include <array>
#include <charconv>
#include <cstddef>

#include "engine/exceptions.h"

namespace Migrations {

namespace {

int Checked(int component, const char* name) {
    if (component < 0)
        throw System::ArgumentOutOfRangeException(std::string("Version component ") + name +
                                                  " is negative (" + std::to_string(component) + ")");
    return component;
}

// Digits are checked first because from_chars alone would accept a leading minus. Leading zeros
// pass, so "007" gives 7.
std::optional<int> ParseComponent(std::string_view text) {
    if (text.empty()) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    int value = 0;
    // A number too large for int comes back as an error instead of wrapping round, and the whole
    // text is then refused.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

Version::Version(int major, int minor) : _major(Checked(major, "major")), _minor(Checked(minor, "minor")) {}

Version::Version(int major, int minor, int build) : Version(major, minor) {
    _build = Checked(build, "build");
}

Version::Version(int major, int minor, int build, int revision) : Version(major, minor, build) {
    _revision = Checked(revision, "revision");
}

std::optional<Version> Version::TryParse(std::string_view text) {
    std::array<int, 4> components{};
    std::size_t count = 0;
    std::size_t start = 0;
    while (true) {
        // Tested before the write below: "1.2.3.4.5" ends here instead of storing a fifth
        // component past the array.
        if (count == components.size()) return std::nullopt;
        const std::size_t dot = text.find('.', start);
        const auto component =
            ParseComponent(text.substr(start, dot == std::string_view::npos ? dot : dot - start));
        if (!component) return std::nullopt;
        components[count++] = *component;
        if (dot == std::string_view::npos) break;
        // After a trailing dot, as in "1.2.", start equals the text's length; the next part is
        // then empty and the parse fails.
        start = dot + 1;
    }
    switch (count) {
        case 2:
            return Version(components[0], components[1]);
        case 3:
            return Version(components[0], components[1], components[2]);
        case 4:
            return Version(components[0], components[1], components[2], components[3]);
        // A lone number such as "7" parses as a component but ends here with a count of 1.
        default:
            return std::nullopt;
    }
}

Version Version::Parse(std::string_view text) {
    if (auto version = TryParse(text)) return *version;
    throw System::FormatException("\"" + std::string(text.substr(0, 64)) +
                                  "\" is no version of two to four dot-separated numbers");
}

std::string Version::ToString() const {
    // Appended piece by piece: GCC 12 sees a false overlap (-Wrestrict) in "." + std::to_string().
    std::string text = std::to_string(_major);
    const auto append = [&text](int part) {
        text += '.';
        text += std::to_string(part);
    };
    append(_minor);
    if (_build >= 0) append(_build);
    if (_revision >= 0) append(_revision);
    return text;
}

}  // namespace Migrations
