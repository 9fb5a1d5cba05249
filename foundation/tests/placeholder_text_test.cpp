/*
 * Checks that filling a text replaces each exact "{0}" with the value and leaves the rest, other
 * braces included, untouched. Each FillCase row becomes its own test through the suite set up at
 * the end.
 */
#include "foundation/utils/placeholder_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FillCase {
    // Becomes part of the test's name, so it must be unique and hold just letters, digits or
    // underscores.
    const char* name;
    std::string text, value, expected;
};

class FillPlaceholder : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillPlaceholder, ReplacesOnlyTheLiteralPlaceholder) {
    const auto& c = GetParam();
    EXPECT_EQ(Utils::FillPlaceholder(c.text, c.value), c.expected);
}

// Doubled braces are not an escape here: in "{{0}}" the inner "{0}" is replaced by 7, which leaves
// "{7}".
INSTANTIATE_TEST_SUITE_P(
    Texts, FillPlaceholder,
    ::testing::Values(FillCase{"One", "Watch a video: +{0} tokens", "888", "Watch a video: +888 tokens"},
                      FillCase{"Every", "{0} and {0}", "1.5K", "1.5K and 1.5K"},
                      FillCase{"None", "Free tokens", "888", "Free tokens"}, FillCase{"Empty", "", "888", ""},
                      // A general formatter would throw on these or read arguments that are not there.
                      FillCase{"OtherIndex", "{1} then {0}", "7", "{1} then 7"},
                      FillCase{"FormatSpec", "{0:N0} {0,5}", "7", "{0:N0} {0,5}"},
                      FillCase{"LoneBraces", "{ {{0}} }", "7", "{ {7} }"},
                      FillCase{"Unclosed", "{0", "7", "{0"},
                      // The value is put in as it is, never searched again.
                      FillCase{"ValueWithPlaceholder", "<{0}>", "{0}", "<{0}>"},
                      FillCase{"EmptyValue", "x{0}y", "", "xy"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
