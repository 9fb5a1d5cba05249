/*
 * Checks how one loosely typed configuration value reads as text, boolean, integer and decimal
 * number. Every stored form in the table goes through all four views, because a value that
 * converts for one may not convert for another. A boolean or numeric view that cannot convert
 * gives false or zero instead of throwing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/services/remote_config/parameter_variant.h"

namespace {

using Services::RemoteConfig::ParameterVariant;
using Json = ParameterVariant::Json;

TEST(ParameterVariant, ViewsConvertWhatTheyCanAndNeverFail) {
    struct Case {
        const char* name;
        ParameterVariant value;
        std::string text;
        bool boolean;
        std::int64_t integer;
        double number;
    };
    // Text and JSON numbers follow different rules. The text "42" is not true, since only the word
    // true counts, but the JSON number 7 is. The text "1.5" gives the integer 0, while JSON 2.5
    // rounds to 2 and -3.7 to -4. Numbers beyond a signed 64-bit integer, such as 1e30, give 0 and
    // are not clamped to the nearest limit.
    const std::vector<Case> cases = {
        {"no value", ParameterVariant(), "", false, 0, 0},
        {"json null", ParameterVariant(Json()), "", false, 0, 0},
        {"text true in any case, with blanks", ParameterVariant(" TRUE "), " TRUE ", true, 0, 0},
        {"text false", ParameterVariant("false"), "false", false, 0, 0},
        {"integer text", ParameterVariant("42"), "42", false, 42, 42},
        {"signed integer text", ParameterVariant("+7"), "+7", false, 7, 7},
        {"fraction text", ParameterVariant("1.5"), "1.5", false, 0, 1.5},
        {"text out of range", ParameterVariant("99999999999999999999"), "99999999999999999999", false, 0,
         1e20},
        {"infinite text", ParameterVariant("inf"), "inf", false, 0, 0},
        {"garbage", ParameterVariant("12abc"), "12abc", false, 0, 0},
        {"the integer 0", ParameterVariant(std::int64_t{0}), "0", false, 0, 0},
        {"json integer", ParameterVariant(Json(7)), "7", true, 7, 7},
        {"json decimal rounds half to even", ParameterVariant(Json(2.5)), "2.5", true, 2, 2.5},
        {"json decimal rounds to nearest", ParameterVariant(Json(-3.7)), "-3.7", true, -4, -3.7},
        {"json whole decimal reads without a fraction", ParameterVariant(Json(2.0)), "2", true, 2, 2},
        {"json decimal out of range", ParameterVariant(Json(1e30)), "1e+30", true, 0, 1e30},
        {"json unsigned out of range", ParameterVariant(Json(std::uint64_t{18446744073709551615u})),
         "18446744073709551615", true, 0, 18446744073709551615.0},
        {"json true", ParameterVariant(Json(true)), "True", true, 1, 1},
        {"json false", ParameterVariant(Json(false)), "False", false, 0, 0},
        {"json string", ParameterVariant(Json("True")), "True", true, 0, 0},
        {"json list", ParameterVariant(Json::parse("[12,24,36]")), "[12,24,36]", false, 0, 0},
        {"json record", ParameterVariant(Json::parse(R"({"a":1})")), R"({"a":1})", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.StringValue(), c.text);
        EXPECT_EQ(c.value.BoolValue(), c.boolean);
        EXPECT_EQ(c.value.LongValue(), c.integer);
        // This comparison allows a few units in the last place, so a parsed number need not match
        // the literal bit for bit.
        EXPECT_DOUBLE_EQ(c.value.DoubleValue(), c.number);
    }
}

}  // namespace
