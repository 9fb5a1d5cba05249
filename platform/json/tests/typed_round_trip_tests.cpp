/*
 * Writes values to JSON, compares the exact text, and reads it back. The fixture's Expect covers
 * both directions for one value; tests of leniency, kinds or rounding call the serializer
 * directly, because they read text that can differ from what would be written. Before each test
 * the fixture registers the Demo types and fixes the clock and its offset, and afterwards it
 * resets the clock.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/wall_clock.h"
#include "json_testing/test_types.h"

namespace {

using System::DateTime;
using System::DateTimeKind;

class TypedRoundTrip : public ::testing::Test {
  protected:
    void SetUp() override {
        Demo::RegisterTypes();
        // Local times are written with the clock's UTC offset. Fixing it at three hours gives
        // +03:00 whatever the time zone of the machine.
        Engine::WallClock::SetForTests(DateTime(2024, 9, 13, 12, 0, 0, 0, DateTimeKind::Utc),
                                       System::TimeSpan::FromHours(3));
    }
    // The clock is global state, so without this the fixed time would leak into later tests.
    void TearDown() override { Engine::WallClock::Reset(); }

    // `value` is written as `text`, and `text` reads back to a value written the same way.
    template <class T>
    void Expect(const T& value, const std::string& text) {
        EXPECT_EQ(serializer.ToText(value), text);
        // Compares texts instead of values, so it also works for NaN, which is not equal to
        // itself, and for types without operator==.
        EXPECT_EQ(serializer.ToText(serializer.FromText<T>(text)), text);
    }

    Json::TypedSerializer serializer;
};

TEST_F(TypedRoundTrip, ScalarValues) {
    Expect(true, "true");
    Expect(3, "3");
    Expect(std::numeric_limits<int>::min(), "-2147483648");
    // A double holds whole numbers without gaps only up to 2^53, so this value and the next would
    // change if they passed through one on the way.
    Expect(std::numeric_limits<std::int64_t>::max(), "9223372036854775807");
    Expect(std::numeric_limits<std::uint64_t>::max(), "18446744073709551615");
    Expect(static_cast<std::int8_t>(-5), "-5");
    Expect(static_cast<std::uint16_t>(65535), "65535");
    // A float is written with just enough digits to read back as the same float. Widened to double
    // first, it would come out as 0.10000000149011612.
    Expect(0.1f, "0.1");
    Expect(2.0f, "2.0");
    Expect(std::numeric_limits<float>::max(), "3.4028235e+38");
    Expect(std::numeric_limits<float>::lowest(), "-3.4028235e+38");
    Expect(0.1, "0.1");
    Expect(-1e300, "-1e+300");
    // JSON has no number for NaN or the infinities, so they are written as strings.
    Expect(std::numeric_limits<double>::quiet_NaN(), R"("NaN")");
    Expect(std::numeric_limits<double>::infinity(), R"("Infinity")");
    Expect(-std::numeric_limits<float>::infinity(), R"("-Infinity")");
    // The two escaped bytes are é in UTF-8 and are written as they are, while the quotes and the
    // line break are escaped.
    Expect(std::string("line\n\"quoted\" caf\xC3\xA9"), R"("line\n\"quoted\" café")");
    Expect(std::string(), R"("")");
    // As a value an enumeration is written as its number; as a dictionary key it is written by
    // member name.
    Expect(Demo::Tier::Hard, "2");
    // Parsing accepts capitals, while writing gives lower case, so the text does not depend on how
    // the GUID was entered.
    Expect(System::Guid::Parse("0F8FAD5B-D9CB-469F-A165-70867728950E"),
           R"("0f8fad5b-d9cb-469f-a165-70867728950e")");
    // The kind decides the ending: Local gets the offset, Utc gets Z and Unspecified gets nothing,
    // which is how reading can tell them apart. A fraction of zero is left out, as the next two
    // lines show.
    Expect(DateTime(2024, 9, 13, 15, 4, 5, 123, DateTimeKind::Local), R"("2024-09-13T15:04:05.123+03:00")");
    Expect(DateTime(2024, 9, 13, 12, 4, 5, 0, DateTimeKind::Utc), R"("2024-09-13T12:04:05Z")");
    Expect(DateTime(2024, 9, 13, 12, 4, 5, 0, DateTimeKind::Unspecified), R"("2024-09-13T12:04:05")");
    Expect(std::optional<int>(), "null");
    Expect(std::optional<int>(7), "7");
    Expect(std::shared_ptr<Demo::Rewards>(), "null");
}

TEST_F(TypedRoundTrip, ReadsKeepKindAndPrecision) {
    const auto local = serializer.FromText<DateTime>(R"("2024-09-13T15:04:05.1234567+03:00")");
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    // A tick is 100 nanoseconds, so the seven digits of .1234567 are exactly 1234567 ticks;
    // keeping only milliseconds would give 1230000.
    EXPECT_EQ(local.Ticks() % System::TimeSpan::TicksPerSecond, 1234567);
    EXPECT_EQ(serializer.FromText<DateTime>(R"("2024-09-13T12:04:05Z")").Kind(), DateTimeKind::Utc);
    EXPECT_TRUE(std::isnan(serializer.FromText<double>(R"("NaN")")));
    EXPECT_EQ(serializer.FromText<int>("3.0"), 3);  // an integral float is an integer
    EXPECT_EQ(serializer.FromText<Demo::Tier>(R"("Medium")"), Demo::Tier::Medium);
    EXPECT_EQ(serializer.FromText<Demo::Tier>("7"), static_cast<Demo::Tier>(7));  // no member, kept
}

// The shortest text of the largest float reads as a double just above it; every number that
// rounds to a finite float is one.
TEST_F(TypedRoundTrip, SinglesReadEveryNumberThatRoundsToAFiniteFloat) {
    constexpr float max = std::numeric_limits<float>::max();
    // As a double, 3.4028235e38 is above the largest float, 3.4028234663852886e38, so a plain
    // comparison with max would refuse text that ToText itself writes. At the other end, 1e-46 is
    // less than half the smallest positive float, about 1.4e-45, and becomes zero instead of an
    // error.
    const struct {
        const char* text;
        float value;
    } cases[] = {{"3.4028235e38", max},
                 {"-3.4028235e+38", -max},
                 {"3.4028234663852886e38", max},
                 {"3.4028235677973362e38", max},  // the last double below the midpoint to infinity
                 {"-3.4028235677973362e38", -max},
                 {"1e-46", 0.0f}};
    for (const auto& c : cases) EXPECT_EQ(serializer.FromText<float>(c.text), c.value) << c.text;
}

TEST_F(TypedRoundTrip, ClassesAndColours) {
    Demo::Reward reward;
    reward.type = 1;
    reward.value = "hat_01";
    // The empty itemId is written as null and not left out.
    Expect(reward, R"({"$type":"Demo.Reward, Assembly-CSharp","type":1,"itemId":null,"value":"hat_01"})");
    // Color is written without $type, although it has a type name, which shows up in the names of
    // collections that hold it.
    Expect(Demo::Color{1, 0.5f, 0.25f, 1}, R"({"r":1.0,"g":0.5,"b":0.25,"a":1.0})");
    Expect(Demo::Outer::Inner{5}, R"({"$type":"Demo.Outer+Inner, Assembly-CSharp","Value":5})");
    Expect(Demo::Box<int>{3},
           R"({"$type":"Demo.Holder+Box`1[[System.Int32, mscorlib]], Assembly-CSharp","Item":3})");
}

TEST_F(TypedRoundTrip, Collections) {
    Expect(
        std::vector<int>{1, 2},
        R"({"$type":"System.Collections.Generic.List`1[[System.Int32, mscorlib]], mscorlib","$values":[1,2]})");
    Expect(
        std::vector<bool>{true, false},
        R"({"$type":"System.Collections.Generic.List`1[[System.Boolean, mscorlib]], mscorlib","$values":[true,false]})");
    Expect(
        std::deque<std::string>{"first", "second"},
        R"({"$type":"System.Collections.Generic.Queue`1[[System.String, mscorlib]], System","$values":["first","second"]})");
    // std::set iterates in ascending order, so 3, 1 is written as 1, 3.
    Expect(
        std::set<int>{3, 1},
        R"({"$type":"System.Collections.Generic.HashSet`1[[System.Int32, mscorlib]], System.Core","$values":[1,3]})");
    // Holds a single element because the order of an unordered_set is unspecified and the text is
    // compared exactly.
    Expect(
        std::unordered_set<std::string>{"only"},
        R"({"$type":"System.Collections.Generic.HashSet`1[[System.String, mscorlib]], System.Core","$values":["only"]})");
    Expect(Json::Array<Demo::Color>{{0, 0, 0, 1}},
           R"({"$type":"Demo.Color[], Demo.Graphics","$values":[{"r":0.0,"g":0.0,"b":0.0,"a":1.0}]})");
    Expect(std::array<int, 2>{4, 5}, R"({"$type":"System.Int32[], mscorlib","$values":[4,5]})");
    Expect(
        std::vector<std::optional<int>>{1, std::nullopt},
        R"({"$type":"System.Collections.Generic.List`1[[System.Nullable`1[[System.Int32, mscorlib]], mscorlib]], mscorlib","$values":[1,null]})");
    // The outer list holds one empty list. The inner list gets its own $type and $values too, so
    // it is written as an object and not as a bare [].
    Expect(
        std::vector<std::vector<int>>{{}},
        R"({"$type":"System.Collections.Generic.List`1[[System.Collections.Generic.List`1[[System.Int32, mscorlib]], mscorlib]], mscorlib","$values":[{"$type":"System.Collections.Generic.List`1[[System.Int32, mscorlib]], mscorlib","$values":[]}]})");
}

TEST_F(TypedRoundTrip, DictionariesWriteKeysAsText) {
    // Entries stand directly beside $type, with no $values around them. std::map sorts its keys,
    // so bow comes before hat.
    Expect(
        std::map<std::string, bool>{{"hat", true}, {"bow", false}},
        R"({"$type":"System.Collections.Generic.Dictionary`2[[System.String, mscorlib],[System.Boolean, mscorlib]], mscorlib","bow":false,"hat":true})");
    Expect(
        std::map<int, std::string>{{-1, "a"}, {20, "b"}},
        R"({"$type":"System.Collections.Generic.Dictionary`2[[System.Int32, mscorlib],[System.String, mscorlib]], mscorlib","-1":"a","20":"b"})");
    Json::OrderedDictionary<Demo::Tier, int> byTier;
    // The entries are written in the order of insertion, so Hard precedes Easy. The key 9 has no
    // member name and falls back to its number as text.
    byTier[Demo::Tier::Hard] = 3;
    byTier[Demo::Tier::Easy] = 1;
    byTier[static_cast<Demo::Tier>(9)] = 9;
    Expect(
        byTier,
        R"({"$type":"System.Collections.Generic.Dictionary`2[[Demo.Tier, Assembly-CSharp],[System.Int32, mscorlib]], mscorlib","Hard":3,"Easy":1,"9":9})");
    Expect(
        std::unordered_map<System::Guid, Demo::Color>{{System::Guid::Empty, Demo::Color{}}},
        R"({"$type":"System.Collections.Generic.Dictionary`2[[System.Guid, mscorlib],[Demo.Color, Demo.Graphics]], mscorlib","00000000-0000-0000-0000-000000000000":{"r":0.0,"g":0.0,"b":0.0,"a":1.0}})");
    // An empty dictionary still writes its type name, so the object is never just {}.
    Expect(
        std::map<std::string, int>{},
        R"({"$type":"System.Collections.Generic.Dictionary`2[[System.String, mscorlib],[System.Int32, mscorlib]], mscorlib"})");
}

TEST_F(TypedRoundTrip, ReadingIsLenientAboutWhatWritingAlwaysAdds) {
    // No "$type" means the type asked for; a bare array is a collection; member names match
    // ignoring case; members the type lacks are skipped; members the text lacks keep defaults.
    const auto reward = serializer.FromText<Demo::Reward>(R"({"ITEMID":"bow","extra":[1,2],"type":2})");
    EXPECT_EQ(reward.type, 2);
    EXPECT_EQ(reward.itemId, "bow");
    EXPECT_FALSE(reward.value.has_value());
    const auto rewards = serializer.FromText<Demo::Rewards>(R"({"rewards":[{"type":1},{"type":2}]})");
    ASSERT_EQ(rewards.rewards.size(), 2u);
    EXPECT_EQ(rewards.rewards[1].type, 2);
    const auto map = serializer.FromText<std::map<std::string, int>>(R"({"a":1})");
    EXPECT_EQ(map.at("a"), 1);
}

TEST_F(TypedRoundTrip, PropertiesAreWrittenAndReadThroughAccessors) {
    Demo::Task task;
    task._stepsCount = 4;
    // One completed step out of four gives the Progress of 0.25 in the text below.
    task._completedStepsCount = 1;
    task.SetIsClaimed(true);
    const std::string text = serializer.ToText(task);
    EXPECT_EQ(
        text,
        R"({"$type":"Demo.Task, Assembly-CSharp","_stepsCount":4,"_completedStepsCount":1,"_taskTier":0,"_taskId":"","LevelRewardsConfig":null,"IsClaimed":true,"Progress":0.25})");
    // IsClaimed comes back from the text, whereas Progress is computed anew from the two step
    // counts.
    const auto read = serializer.FromText<Demo::Task>(text);
    EXPECT_TRUE(read.IsClaimed());
    EXPECT_EQ(read._completedStepsCount, 1);
    // A written-only property is ignored on reading.
    EXPECT_EQ(serializer.FromText<Demo::Task>(R"({"Progress":0.9})").Progress(), 0.0f);
}

TEST_F(TypedRoundTrip, IndentedText) {
    // Indentation changes only the white space: two spaces before each member and one after the
    // colon, with the members and their order as in compact text.
    EXPECT_EQ(serializer.ToText(Demo::Box<int>{3}, Json::Format::Indented),
              "{\n  \"$type\": \"Demo.Holder+Box`1[[System.Int32, mscorlib]], Assembly-CSharp\",\n  "
              "\"Item\": 3\n}");
}

}  // namespace
