/*
 * Checks how versions are compared, parsed and normalised. Version::Parse and TryParse are strict
 * and refuse anything but two to four plain numbers, while Migrator::GetCorrectVersionString
 * accepts loose text and gives three numbers, falling back to zeros.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/exceptions.h"
#include "profile/migrations/migrator.h"
#include "profile/migrations/version.h"

namespace {

using Migrations::Version;

TEST(Version, ComparesComponentsWithAbsentOnesLowest) {
    struct Case {
        const char* lower;
        const char* higher;
    };
    // Components compare as numbers, so 0.0.9 is below 0.0.10, where a text comparison would say
    // the opposite. An absent component is lower than a zero, which puts 1.4 below 1.4.0.
    for (const Case& c : {Case{"1.4", "1.4.0"}, Case{"0.0.9", "0.0.10"}, Case{"1.3.0", "1.3.5"},
                          Case{"1.4.0", "1.4.0.0"}, Case{"1.9.9.9", "2.0"}, Case{"0.0.0", "0.0.4"}}) {
        SCOPED_TRACE(std::string(c.lower) + " < " + c.higher);
        EXPECT_LT(Version::Parse(c.lower), Version::Parse(c.higher));
        EXPECT_GT(Version::Parse(c.higher), Version::Parse(c.lower));
    }
    EXPECT_EQ(Version::Parse("1.3.0"), Version(1, 3, 0));
    EXPECT_FALSE(Version::Parse("1.3.0") < Version(1, 3, 0));
}

TEST(Version, ParsesTwoToFourNumbers) {
    EXPECT_EQ(Version::Parse("1.4").ToString(), "1.4");
    // The leading zero is accepted but not kept.
    EXPECT_EQ(Version::Parse("01.2.3.4").ToString(), "1.2.3.4");
    EXPECT_EQ(Version::Parse("2.7").Build(), -1);
    // Signs, spaces and empty components are all refused, and so is a number too large for a
    // 32-bit int.
    for (const char* text : {"", "1", "1.2.3.4.5", "1..2", "1.-2", "a.b", "1.2 ", "+1.2", "99999999999.0"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Version::TryParse(text));
        EXPECT_THROW(Version::Parse(text), System::FormatException);
    }
    // An absent component reads as -1, but -1 cannot be passed in to mean absent.
    EXPECT_THROW(Version(1, -1), System::ArgumentOutOfRangeException);
}

TEST(Version, CorrectVersionStringIsThreeNumbers) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The first number found starts the version, and it goes on only while a single dot and digits
    // follow. So "1..2" stops after 1 and gives 1.0.0, and the 30 in "v10.20 (30)" is not reached.
    // A fourth number is cut off.
    for (const Case& c : {Case{"1.4", "1.4.0"}, Case{"2", "2.0.0"}, Case{"1.4.2.7", "1.4.2"},
                          Case{"release-1.3.0-beta", "1.3.0"}, Case{"", "0.0.0"}, Case{"none", "0.0.0"},
                          Case{"1..2", "1.0.0"}, Case{"1.4.", "1.4.0"}, Case{"v10.20 (30)", "10.20.0"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Migrations::Migrator::GetCorrectVersionString(c.text), c.expected);
    }
}

}  // namespace
