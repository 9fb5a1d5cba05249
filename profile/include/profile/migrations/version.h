#pragma once
// A version of two to four non-negative numbers: major, minor, build, revision. Versions compare
// component by component in that order, and an absent component ranks below any present one,
// so 1.4 < 1.4.0 and 0.0.9 < 0.0.10.
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace Migrations {

class Version {
  public:
    // Each component must be non-negative (System::ArgumentOutOfRangeException otherwise).
    Version(int major, int minor);
    Version(int major, int minor, int build);
    Version(int major, int minor, int build, int revision);

    // Two to four dot-separated runs of decimal digits, each fitting a 32-bit integer; throws
    // System::FormatException naming the text otherwise.
    static Version Parse(std::string_view text);
    static std::optional<Version> TryParse(std::string_view text);

    int Major() const { return _major; }
    int Minor() const { return _minor; }
    int Build() const { return _build; }        // -1 when absent
    int Revision() const { return _revision; }  // -1 when absent

    std::string ToString() const;

    // Absent components are -1, so member-wise order is the version order.
    friend auto operator<=>(const Version&, const Version&) = default;

  private:
    int _major = 0;
    int _minor = 0;
    int _build = -1;
    int _revision = -1;
};

}  // namespace Migrations
