/*
 * Pins what Json::Dump writes and what Json::Parse accepts, refuses and turns its input into, by
 * comparing exact text. The dump tests build a Value, write it and, for strings and doubles, parse
 * the result again, so writer and parser are held to each other as well as to the tables. The
 * parse tests mostly go the other way and dump the parsed value, which shows member order, number
 * kind and decoded escapes in one string. Floats go through TypedSerializer so that they are
 * written at their own precision. Random inputs come from fixed seeds, so a failing value turns up
 * again on the next run.
 */
#include <charconv>
#include <cmath>
#include <cstring>
#include <random>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "json/typed_serializer.h"
#include "json/value.h"

namespace {

using Json::Format;
using Json::Value;
using ::testing::HasSubstr;

TEST(JsonDump, CompactAndIndentedForms) {
    // The names are deliberately out of alphabetical order: an object type that sorts its members
    // would fail both comparisons below. 18446744073709551615 is 2^64 - 1, which would be damaged
    // by a detour through a signed integer or a double.
    const Value document =
        Value::parse(R"({"b":1,"a":[true,null,"x",{}],"e":[],"f":-2.5,"u":18446744073709551615})");
    EXPECT_EQ(Json::Dump(document),
              R"({"b":1,"a":[true,null,"x",{}],"e":[],"f":-2.5,"u":18446744073709551615})");
    // Indentation is two spaces a level, with no newline after the last brace. Empty arrays and
    // objects stay closed on one line, even inside an indented parent.
    EXPECT_EQ(Json::Dump(document, Format::Indented),
              "{\n"
              "  \"b\": 1,\n"
              "  \"a\": [\n"
              "    true,\n"
              "    null,\n"
              "    \"x\",\n"
              "    {}\n"
              "  ],\n"
              "  \"e\": [],\n"
              "  \"f\": -2.5,\n"
              "  \"u\": 18446744073709551615\n"
              "}");
}

// Ill-formed input is not an error when writing. One U+FFFD (EF BF BD) stands in for each bad
// byte, not for each bad sequence: the cut-off E2 82 gives two, the encoded surrogate ED A0 80
// gives three. Well-formed multi-byte text passes through unescaped, and so does the slash.
TEST(JsonDump, StringsAreEscapedAndIllFormedBytesReplaced) {
    const struct {
        std::string text;
        std::string json;
    } cases[] = {
        {"quote\" back\\ slash/", R"("quote\" back\\ slash/")"},
        {"\b\f\n\r\t\x01\x1f", R"("\b\f\n\r\t\u0001\u001f")"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x90\xB1", "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x90\xB1\""},
        {"bad \xFF end", "\"bad \xEF\xBF\xBD end\""},
        {"cut \xE2\x82", "\"cut \xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"overlong \xC0\xAF", "\"overlong \xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"surrogate \xED\xA0\x80", "\"surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
    };
    for (const auto& c : cases) {
        const std::string json = Json::Dump(Value(c.text));
        EXPECT_EQ(json, c.json) << c.text;
        EXPECT_NO_THROW(Json::Parse(json)) << json;  // always readable again
    }
}

// The shortest form of the value's own precision, with ".0" for integral values.
template <class Float>
std::string ShortestText(Float d) {
    // The longest shortest-form double, such as -2.2250738585072014e-308, takes 24 characters, so
    // 32 are enough. std::to_chars writes no terminating zero, which is why the string is built
    // from the two pointers.
    char buffer[32];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, d).ptr;
    std::string text(buffer, end);
    // "1" becomes "1.0", while "1e+300" already reads as a float and is left alone. Callers must
    // pass finite values only: "inf" holds neither character and would become "inf.0".
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

// The library's own float output is not always the shortest form (355.84181967340197 for
// 355.841819673402); ours must be, and must read back to the same bits.
TEST(JsonDump, DoublesUseTheShortestRoundTripForm) {
    // The table covers the edges: the sign of negative zero, the smallest subnormal 5e-324, and a
    // large integral value that is shorter in plain digits than with an exponent.
    const struct {
        double value;
        const char* text;
    } cases[] = {{355.841819673402, "355.841819673402"},
                 {0.1, "0.1"},
                 {1.0, "1.0"},
                 {-0.0, "-0.0"},
                 {1e300, "1e+300"},
                 {5e-324, "5e-324"},
                 {123456789012.0, "123456789012.0"}};
    for (const auto& c : cases) EXPECT_EQ(Json::Dump(Value(c.value)), c.text);

    std::mt19937_64 random(7);
    for (int i = 0; i < 50000; ++i) {
        std::uint64_t bits = random();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        // An exponent of all ones means infinity or NaN. Those are written as null, so they cannot
        // make the round trip checked here.
        if (!std::isfinite(d)) continue;
        // Random bit patterns mostly have extreme exponents. On odd turns the top 53 bits, which a
        // double holds exactly, are scaled by 2^-40 instead, giving values from 0 up to 8192 with
        // many fraction digits.
        if (i % 2) d = std::ldexp(static_cast<double>(bits >> 11), -40);  // ordinary magnitudes too
        const std::string text = Json::Dump(Value(d));
        ASSERT_EQ(text, ShortestText(d));
        ASSERT_EQ(Json::Parse(text).get<double>(), d) << text;
    }
}

// A float must not be widened before it is written: 0.1f as a double would come out as
// 0.10000000149011612. The loop reads the text back as a float too, so the short form has to
// identify the same float.
TEST(JsonDump, FloatsUseTheirOwnShortestForm) {
    const Json::TypedSerializer serializer;
    EXPECT_EQ(serializer.ToText(0.1f), "0.1");
    EXPECT_EQ(serializer.ToText(1.0f), "1.0");
    EXPECT_EQ(serializer.ToText(3.4028235e38f), "3.4028235e+38");
    std::mt19937 random(11);
    for (int i = 0; i < 50000; ++i) {
        std::uint32_t bits = random();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        if (!std::isfinite(f)) continue;
        const std::string text = serializer.ToText(f);
        ASSERT_EQ(text, ShortestText(f));
        ASSERT_EQ(serializer.FromText<float>(text), f) << text;
    }
}

// JSON has no spelling for NaN or infinity, so writing them loses the value: a reader gets null,
// not a number.
TEST(JsonDump, NonFiniteFloatsInADocumentAreNull) {
    EXPECT_EQ(Json::Dump(Value(std::nan(""))), "null");
    EXPECT_EQ(Json::Dump(Value(HUGE_VAL)), "null");
}

TEST(JsonParse, KeepsMemberOrderAndResolvesDuplicates) {
    EXPECT_EQ(Json::Dump(Json::Parse(R"({"z":1,"a":2,"m":3})")), R"({"z":1,"a":2,"m":3})");
    // A repeated member keeps its first place and takes the last value, in small and wide objects.
    EXPECT_EQ(Json::Dump(Json::Parse(R"({"a":1,"b":2,"a":3})")), R"({"a":3,"b":2})");
    std::string wide = "{";
    // Each member leaves a trailing comma, so the repeated "k3" can be appended directly after the
    // twentieth member.
    for (int i = 0; i < 20; ++i) wide += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    wide += "\"k3\":99}";
    const Value parsed = Json::Parse(wide);
    // 21 members were written but only 20 remain. The later 99 replaces the value 3 in place, so
    // "k3" is still the fourth member.
    EXPECT_EQ(parsed.size(), 20u);
    EXPECT_EQ(parsed["k3"], 99);
    EXPECT_EQ(parsed.begin().key(), "k0");
    EXPECT_EQ(std::next(parsed.begin(), 3).key(), "k3");
}

TEST(JsonParse, RejectsBadTextWithClearErrors) {
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"", "line 1, column 1: unexpected end of input"},
        {R"({"a":1)", "line 1, column 7: unexpected end of input"},
        {R"({"a":1}x)", "line 1, column 8: unexpected text after the value"},
        {"{\n  \"a\": tru\n}", "line 2, column 8: invalid literal"},
        {"{'a':1}", "expected a member name in double quotes"},
        {R"({"a" 1})", "expected ':' after a member name"},
        {"[1,]", "expected a value, found ']'"},
        {"[1 2]", "expected ',' or ']'"},
        {"01", "unexpected text after the value"},
        {"1.", "expected a digit after '.'"},
        {"-", "expected a digit"},
        {"1e400", "number overflow parsing '1e400'"},
        {"\"\xFF\"", "ill-formed UTF-8"},
        {"{\"a\":\"\x01\"}", "control character"},
        {R"("\x")", "invalid escape"},
        {R"("\u12")", "four hex digits"},
        {R"("\ud800")", "unpaired UTF-16 surrogate"},
        {R"("\udc00\ud800")", "unpaired UTF-16 surrogate"},
    };
    for (const auto& c : cases) {
        // The message has to be inspected, so the exception is caught by hand. ADD_FAILURE does
        // not stop the loop, and the remaining cases still run after a text is wrongly accepted.
        try {
            Json::Parse(c.text);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const Json::ParseException& e) {
            EXPECT_THAT(e.what(), HasSubstr("Invalid JSON at ")) << c.text;
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.text;
        }
    }
}

// A leading UTF-8 byte order mark and surrounding blanks are skipped. An integer beyond 64 bits
// turns into a double: 18446744073709551616 comes back with ".0". The integer -0 loses its sign,
// and 1e-400 underflows quietly to 0.0, whereas 1e400 is refused in the test above. The escaped
// surrogate pair is joined into one four-byte character.
TEST(JsonParse, ReadsEveryValueKind) {
    const Value value = Json::Parse(
        "\xEF\xBB\xBF [ true, false, null, 0, -0, 12, -12, 18446744073709551615, 18446744073709551616,"
        " -9223372036854775808, 1.5e-3, 1E2, 1e-400, \"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\\ud83d\\ude00\", "
        "{}, [] ] ");
    ASSERT_TRUE(value.is_array());
    EXPECT_EQ(Json::Dump(value),
              "[true,false,null,0,0,12,-12,18446744073709551615,18446744073709551616.0,-9223372036854775808,"
              "0.0015,100.0,"
              "0.0,\"\\\"\\\\/\\b\\f\\n\\r\\t\xC3\xA9\xF0\x9F\x98\x80\",{},[]]");
    // Elements 7, 9 and 11 are 2^64 - 1, the smallest signed 64-bit integer and 1E2. The exponent
    // alone makes the last a float, although its value is integral.
    EXPECT_TRUE(value[7].is_number_unsigned());
    EXPECT_TRUE(value[9].is_number_integer());
    EXPECT_TRUE(value[11].is_number_float());
}

TEST(JsonParse, EnforcesDepthAndSizeLimits) {
    // Arrays and objects count towards the depth together, and scalars do not: {"a":{"b":[{}]}} is
    // object, object, array, object, exactly 4. The size limit counts the quotes, so 62 letters
    // make 64 bytes and still pass, and 63 make 65.
    const Json::Limits limits{.MaxDepth = 4, .MaxTextSize = 64};
    EXPECT_NO_THROW(Json::Parse("[[[[1]]]]", limits));
    EXPECT_NO_THROW(Json::Parse(R"({"a":{"b":[{}]}})", limits));
    EXPECT_THROW(Json::Parse("[[[[[1]]]]]", limits), Json::LimitException);
    EXPECT_THROW(Json::Parse(R"({"a":{"b":[{"c":{}}]}})", limits), Json::LimitException);
    EXPECT_NO_THROW(Json::Parse("\"" + std::string(62, 'x') + "\"", limits));
    try {
        Json::Parse("\"" + std::string(63, 'x') + "\"", limits);
        ADD_FAILURE();
    } catch (const Json::LimitException& e) {
        EXPECT_STREQ(e.what(), "JSON text of 65 bytes exceeds the limit of 64 bytes");
    }
    // Deep input far past the limit neither overflows the stack nor takes long.
    EXPECT_THROW(Json::Parse(std::string(1'000'000, '[')), Json::LimitException);
}

TEST(JsonFindMemberIgnoreCase, PrefersTheExactName) {
    // "itemid" stands before "ItemId", so a search that stopped at the first match ignoring case
    // would return 1 for "ItemId" instead of 2.
    const Value object = Json::Parse(R"({"itemid":1,"ItemId":2,"Other":3})");
    EXPECT_EQ(*Json::FindMemberIgnoreCase(object, "ItemId"), 2);
    EXPECT_EQ(*Json::FindMemberIgnoreCase(object, "ITEMID"), 1);  // the first that matches ignoring case
    EXPECT_EQ(*Json::FindMemberIgnoreCase(object, "other"), 3);
    EXPECT_EQ(Json::FindMemberIgnoreCase(object, "missing"), nullptr);
    // A value that is not an object has no members, and the answer is nullptr rather than an
    // exception.
    EXPECT_EQ(Json::FindMemberIgnoreCase(Value::array({1}), "a"), nullptr);
}

}  // namespace
