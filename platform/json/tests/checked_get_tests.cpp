/*
 * Tests GetChecked, which takes a typed value out of parsed JSON. Numbers that do not fit the
 * integer type asked for must give TypeMismatchException, and that check has to reach into vectors
 * and optionals. Other values, and JSON of the wrong kind, must behave as with the library's own
 * get, including its type_error.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/checked_get.h"

namespace {

using Json::GetChecked;
using Json::Parse;

// A float out of an integer's range has no defined conversion, and an integer out of range
// would wrap: both are refused, in lists and optionals too.
TEST(JsonGetChecked, IntegersMustFitTheirType) {
    // A fraction is cut off toward zero before the range counts: -2147483648.9 becomes INT32_MIN
    // and is accepted, while 2147483648.0 is one too big and refused.
    const struct {
        const char* json;
        std::optional<int> value;  // none: refused
    } cases[] = {
        {"7", 7},
        {"-2147483648", INT32_MIN},
        {"2147483647", INT32_MAX},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"18446744073709551615", std::nullopt},
        {"2.9", 2},
        {"-2147483648.9", INT32_MIN},
        {"2147483647.5", INT32_MAX},
        {"2147483648.0", std::nullopt},
        {"8.8e86", std::nullopt},
        {"-1e300", std::nullopt},
    };
    for (const auto& c : cases) {
        if (c.value)
            EXPECT_EQ(GetChecked<int>(Parse(c.json)), *c.value) << c.json;
        else
            EXPECT_THROW(GetChecked<int>(Parse(c.json)), Json::TypeMismatchException) << c.json;
    }
    EXPECT_EQ(GetChecked<std::uint8_t>(Parse("255")), 255);
    EXPECT_THROW(GetChecked<std::uint8_t>(Parse("-1")), Json::TypeMismatchException);
    // This is -5 written as a floating-point number, so the sign is tested on a float source as
    // well as on the integer above.
    EXPECT_THROW(GetChecked<std::uint64_t>(Parse("-0.5e1")), Json::TypeMismatchException);
    EXPECT_EQ(GetChecked<std::int64_t>(Parse("-9223372036854775808")), INT64_MIN);
    // The value is 2^63, one past INT64_MAX. As a double INT64_MAX itself rounds up to 2^63, so a
    // plain "not greater than" comparison in doubles would let this through.
    EXPECT_THROW(GetChecked<std::int64_t>(Parse("9223372036854775808.0")), Json::TypeMismatchException);

    EXPECT_EQ(GetChecked<std::vector<int>>(Parse("[1,2]")), (std::vector<int>{1, 2}));
    // One element out of range refuses the whole list.
    EXPECT_THROW(GetChecked<std::vector<int>>(Parse("[1,1e300]")), Json::TypeMismatchException);
    EXPECT_EQ(GetChecked<std::optional<int>>(Parse("null")), std::nullopt);
    // 4294967296 is 2^32, which would wrap to 0 in 32 bits; the check has to pass through both the
    // optional and the vector.
    EXPECT_THROW(GetChecked<std::optional<std::vector<int>>>(Parse("[4294967296]")),
                 Json::TypeMismatchException);
}

TEST(JsonGetChecked, EverythingElseConvertsAsGetDoes) {
    EXPECT_EQ(GetChecked<std::string>(Parse(R"("hat")")), "hat");
    EXPECT_EQ(GetChecked<double>(Parse("1e300")), 1e300);
    EXPECT_TRUE(GetChecked<bool>(Parse("true")));
    // A string is not read as a number even when it holds one, and the error is the library's
    // type_error.
    EXPECT_THROW(GetChecked<int>(Parse(R"("3")")), nlohmann::json::type_error);
    EXPECT_THROW(GetChecked<std::vector<int>>(Parse("{}")), nlohmann::json::type_error);
}

}  // namespace
