/*
 * Checks the short text made from an int, such as "12.3K" for 12345, over a table of values and
 * then under a German locale.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/storage/locale.h"
#include "foundation/utils/convert_to_value_with_postfix.h"

using Utils::ConvertToValueWithPostfix;

namespace {

struct LabelCase {
    int value;
    const char* label;
};

TEST(ConvertToValueWithPostfix, LabelsOfValues) {
    // Many rows sit on rounding edges: 9'949 gives 9.9K and 9'950 gives 10K. The suffix follows
    // the value before rounding, so 999'950 is 1000K and not 1M. The sign is dropped, and INT_MIN
    // is listed because its negation does not fit in an int.
    const LabelCase cases[] = {
        {0, "0"},
        {5, "5"},
        {999, "999"},
        {1'000, "1K"},
        {1'049, "1K"},
        {1'050, "1.1K"},  // 1.0499999523 is 1.050000 at seven digits, then rounds up
        {1'500, "1.5K"},
        {12'345, "12.3K"},
        {9'949, "9.9K"},
        {9'950, "10K"},
        {99'950, "100K"},
        {999'949, "999.9K"},
        {999'950, "1000K"},
        {999'999, "1000K"},
        {1'000'000, "1M"},
        {1'234'567, "1.2M"},
        {999'950'000, "1000M"},
        {999'999'999, "1B"},  // rounded to 1e9 as a float
        {2'147'483'647, "2.1B"},
        {-1'500, "1.5K"},
        {-999, "999"},
        {INT_MIN, "2.1B"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConvertToValueWithPostfix::ConvertToText(c.value), c.label) << c.value;
}

TEST(ConvertToValueWithPostfix, DecimalSeparatorIsTheLocales) {
    Engine::Locale::SetCurrent(Engine::Locale::FromName("de-DE"));
    EXPECT_EQ(ConvertToValueWithPostfix::ConvertToText(12'345), "12,3K");
    EXPECT_EQ(ConvertToValueWithPostfix::ConvertToText(2'000), "2K");
    // The current locale outlives the test, so a default one is put back for the tests that
    // follow.
    Engine::Locale::SetCurrent(Engine::Locale());
}

}  // namespace
