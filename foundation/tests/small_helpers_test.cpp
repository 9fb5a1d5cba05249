/*
 * Covers several small, unrelated helpers: enumeration lists and descriptions, the nearest item to
 * a point, a shared value holder and a config id lookup. The enumeration helpers depend on the
 * EnumMembers specialisations below, which list each value with its name and an optional
 * description.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/exceptions.h"
#include "foundation/utils/configs/config_utils.h"
#include "foundation/utils/enum_extensions.h"
#include "foundation/utils/ref.h"
#include "foundation/utils/transform_extensions.h"

namespace Sample {
// The negative member is there to show where a value below zero lands in the sorted array.
enum class Part { None = -1, Body = 0, EyeLine = 1, Brows = 2, Nose = 3 };
enum class Mood : unsigned char { Happy = 2, Sad = 1 };
}  // namespace Sample

template <>
struct Utils::EnumMembers<Sample::Part> {
    using M = Utils::EnumMember<Sample::Part>;
    // Body has a description, EyeLine an empty one and the others none, because the description
    // test tells an empty text from a missing one.
    static constexpr std::array kMembers{M{Sample::Part::None, "None"},
                                         M{Sample::Part::Body, "Body", "The body"},
                                         M{Sample::Part::EyeLine, "EyeLine", ""},
                                         M{Sample::Part::Brows, "Brows"}, M{Sample::Part::Nose, "Nose"}};
};

template <>
struct Utils::EnumMembers<Sample::Mood> {
    using M = Utils::EnumMember<Sample::Mood>;
    static constexpr std::array kMembers{M{Sample::Mood::Happy, "Happy"}, M{Sample::Mood::Sad, "Sad"}};
};

namespace {

using Sample::Part;
using Utils::EnumExtensions;

TEST(EnumExtensions, ArrayIsInUnsignedValueOrder) {
    // Values are compared as unsigned, so -1 becomes the largest and None follows Nose. Mood is
    // listed as 2, 1 and comes out as 1, 2.
    EXPECT_EQ(EnumExtensions::GetArray<Part>(),
              (std::vector<Part>{Part::Body, Part::EyeLine, Part::Brows, Part::Nose, Part::None}));
    EXPECT_EQ(EnumExtensions::GetArray<Sample::Mood>(),
              (std::vector<Sample::Mood>{Sample::Mood::Sad, Sample::Mood::Happy}));
}

TEST(EnumExtensions, DescriptionNameOrNumber) {
    struct Case {
        Part value;
        const char* text;
    };
    // The description wins if there is one, even the empty one of EyeLine; next comes the name, as
    // for Brows. Values with no member, 42 and -7, give their signed number.
    const Case cases[] = {
        {Part::Body, "The body"}, {Part::EyeLine, ""},           {Part::Brows, "Brows"},
        {Part::None, "None"},     {static_cast<Part>(42), "42"}, {static_cast<Part>(-7), "-7"},
    };
    for (const auto& c : cases) EXPECT_EQ(EnumExtensions::GetDescription(c.value), c.text);
    try {
        // A plain number compiles here and is refused only at run time, by the exception.
        EnumExtensions::GetDescription(5);
        FAIL() << "a number passed as an enumeration";
    } catch (const System::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "EnumerationValue must be of Enum type");
    }
}

struct Vec {
    float x, y, z;
};
struct Item {
    int id;
    Vec position;
};

TEST(TransformExtensions, NearestWithTheLaterWinningTies) {
    // The helper applies this to the origin as well as to the items. The branch must be chosen at
    // compile time, since a Vec has no position member to read.
    auto positionOf = [](const auto& thing) {
        if constexpr (std::is_same_v<std::decay_t<decltype(thing)>, Vec>) {
            return thing;
        } else {
            return thing.position;
        }
    };
    const Vec origin{1, 1, 1};
    struct Case {
        const char* name;
        std::vector<Item> items;
        int nearest;
    };
    // In the first case items 2 and 3 both lie at distance 1 and the later wins. In the second the
    // distances are 0.5, 2 and 3, so the first item stays ahead.
    const Case cases[] = {
        {"distances 2, 1, 1", {{1, {3, 1, 1}}, {2, {1, 2, 1}}, {3, {1, 1, 0}}}, 3},
        {"strictly nearer first", {{1, {1, 1, 1.5f}}, {2, {1, 3, 1}}, {3, {4, 1, 1}}}, 1},
        {"single", {{7, {9, 9, 9}}}, 7},
        {"all equal", {{1, {2, 1, 1}}, {2, {0, 1, 1}}}, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::TransformExtensions::GetClosestFromComponentItems(origin, c.items, positionOf).id,
                  c.nearest)
            << c.name;
    }
    // With no items there is nothing to return, so the call throws and does not make up a default
    // item.
    EXPECT_THROW(
        Utils::TransformExtensions::GetClosestFromComponentItems(origin, std::vector<Item>{}, positionOf),
        System::InvalidOperationException);
}

TEST(Ref, StartsAtTheDefaultAndIsSharedByItsHolders) {
    auto box = std::make_shared<Utils::Ref<bool>>();
    EXPECT_FALSE(box->Item());
    auto other = box;
    other->SetItem(true);
    EXPECT_TRUE(box->Item());
    Utils::Ref<std::string> text;
    // Item gives a reference, so the held text is changed in place without SetItem.
    text.Item() += "abc";
    EXPECT_EQ(text.Item(), "abc");
}

TEST(ConfigUtils, ListsNoIdsOutsideTheEditor) {
    struct Config {};
    struct ConfigItem {};
    // The inner parentheses keep the comma between the template arguments from splitting the
    // macro's argument.
    EXPECT_TRUE(
        (Utils::Configs::ConfigUtils::GetStringIdsFromConfig<Config, ConfigItem>("Items", "Id").empty()));
}

}  // namespace
