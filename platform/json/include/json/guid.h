#pragma once
// A 128-bit identifier, written as 36 lower-case characters with hyphens.
#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace System {

class Guid {
  public:
    using Bytes = std::array<std::uint8_t, 16>;  // in the order of the text form

    constexpr Guid() = default;
    constexpr explicit Guid(const Bytes& bytes) : _bytes(bytes) {}

    static const Guid Empty;
    // A random (version 4) GUID.
    static Guid NewGuid();
    // "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", the same in braces or parentheses, or 32 hex
    // digits; either case. Throws FormatException otherwise.
    static Guid Parse(std::string_view text);
    static std::optional<Guid> TryParse(std::string_view text);

    const Bytes& ToByteArray() const { return _bytes; }
    std::string ToString() const;  // lower case, with hyphens

    constexpr bool operator==(const Guid&) const = default;
    constexpr auto operator<=>(const Guid&) const = default;

  private:
    Bytes _bytes{};
};

inline constexpr Guid Guid::Empty{};

}  // namespace System

template <>
struct std::hash<System::Guid> {
    std::size_t operator()(const System::Guid& guid) const noexcept;
};
