#pragma once
// The comparisons of targeting checks. Numbers compare as 64-bit floats, which hold every event
// count and timestamp a device reaches exactly; texts compare lower-cased; versions part by part.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace QuilloSdk::Varrel::Conditions::Checkers {

class BaseConditionChecker {
  public:
    // Server texts longer than this are read only this far when looking for a version.
    static constexpr std::size_t kMaxVersionTextLength = 256;

    using Version = std::array<std::uint64_t, 3>;

    static bool TestNumeric(double propValue, std::string_view condition,
                            const std::vector<double>& conditionValues);
    static bool TestString(std::string_view propValue, std::string_view condition,
                           const std::vector<std::string>& conditionValues);
    static bool TestVersion(std::string_view propValue, std::string_view condition,
                            const std::vector<std::string>& conditionValues);

    // The first run of one to three dot-separated digit groups, filled to three parts with "0"
    // ("release 2.5.1-beta" gives "2.5.1", "10" gives "10.0.0", no digits "0.0.0"). One pass
    // over at most kMaxVersionTextLength characters.
    static std::string GetCorrectVersionString(std::string_view versionString);
    // The parts of GetCorrectVersionString as numbers; a part too large for 64 bits saturates.
    static Version ReadVersion(std::string_view versionString);
};

}  // namespace QuilloSdk::Varrel::Conditions::Checkers
