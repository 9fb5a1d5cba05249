/*
 * Tests Guid as text and as a value: formatting, the accepted and refused spellings, and freshly
 * made ids. The last test also puts the ids into a hashed and an ordered set, which exercises
 * hashing, equality and ordering.
 */
#include <set>
#include <unordered_set>

#include <gtest/gtest.h>

#include "engine/exceptions.h"
#include "json/guid.h"

namespace {

using System::Guid;

TEST(Guid, FormatsLowerCaseWithHyphens) {
    // The bytes appear in the text in the order given: 0F 8F AD 5B opens it as "0f8fad5b", with no
    // swapping inside a group.
    const Guid guid(Guid::Bytes{0x0F, 0x8F, 0xAD, 0x5B, 0xD9, 0xCB, 0x46, 0x9F, 0xA1, 0x65, 0x70, 0x86, 0x77,
                                0x28, 0x95, 0x0E});
    EXPECT_EQ(guid.ToString(), "0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(Guid::Empty.ToString(), "00000000-0000-0000-0000-000000000000");
    EXPECT_EQ(Guid(), Guid::Empty);
}

TEST(Guid, ParsesTheUsualFormsInEitherCase) {
    const Guid expected = Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e");
    for (const char* text : {"0F8FAD5B-D9CB-469F-A165-70867728950E", "{0f8fad5b-d9cb-469f-a165-70867728950e}",
                             "(0f8fad5b-d9cb-469f-a165-70867728950e)", "0f8fad5bd9cb469fa16570867728950e"})
        EXPECT_EQ(Guid::Parse(text), expected) << text;
    // In order: empty, one digit short, a letter that is not hexadecimal, the right length with a
    // hyphen out of place, brackets that do not match, and a trailing space.
    for (const char* text :
         {"", "0f8fad5b-d9cb-469f-a165-70867728950", "0f8fad5b-d9cb-469f-a165-70867728950g",
          "0f8fad5bd9cb-469f-a165-70867728950e-", "{0f8fad5b-d9cb-469f-a165-70867728950e)",
          "0f8fad5b-d9cb-469f-a165-70867728950e "}) {
        EXPECT_FALSE(Guid::TryParse(text).has_value()) << text;
        EXPECT_THROW(Guid::Parse(text), System::FormatException) << text;
    }
}

TEST(Guid, NewGuidsAreRandomVersion4) {
    std::unordered_set<Guid> seen;
    for (int i = 0; i < 1000; ++i) {
        const Guid guid = Guid::NewGuid();
        const std::string text = guid.ToString();
        // Position 14 is the first digit of the third group and holds the version. Position 19
        // opens the fourth group, where the variant's top bits 10 leave only 8, 9, a or b.
        EXPECT_EQ(text[14], '4');
        EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos);
        EXPECT_EQ(Guid::Parse(text), guid);
        EXPECT_TRUE(seen.insert(guid).second);
    }
    // If the ordering took two different ids for equal, this set would come out smaller.
    std::set<Guid> ordered(seen.begin(), seen.end());
    EXPECT_EQ(ordered.size(), seen.size());
}

}  // namespace
