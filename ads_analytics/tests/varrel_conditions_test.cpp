/*
 * Tests how targeting conditions are read from JSON and judged against a device's properties and
 * event counters. Small builders produce the JSON objects and Device supplies the shared context,
 * so a table row shows only what its case is about. The segment checker, the event checker and the
 * version reader are tested directly. The resolver test then joins the pieces: parameters refer to
 * conditions by id, and the deciding condition's value becomes the selected variant. The last test
 * covers objects that must be refused while they are read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads_analytics/varrel/conditions/base_condition_checker.h"
#include "ads_analytics/varrel/conditions/performed_event_checker.h"
#include "ads_analytics/varrel/conditions/segment_checker.h"
#include "ads_analytics/varrel/document_reader.h"
#include "ads_analytics/varrel/parameter.h"
#include "ads_analytics/varrel/resolvers/conditions_resolver.h"
#include "json/value.h"

namespace {

using namespace QuilloSdk::Varrel;
using Conditions::Checkers::BaseConditionChecker;
using Conditions::Checkers::PerformedEventChecker;
using Conditions::Checkers::SegmentChecker;

// The option is the property name to look up. The values are null or a list, since a bare text in
// that place is refused by the reader.
Json::Value Segment(std::string option, std::string type, std::string condition, Json::Value values) {
    return {{"id", 1}, {"type", type}, {"value", values}, {"option", option}, {"condition", condition}};
}

TargetingContext Device() {
    TargetingContext context;
    // The values are picked to tell similar rules apart. "1.10" is above 1.4 as a version but
    // below it as a decimal, geo_city is present but null, level is a number kept as text, and
    // first_seen needs more than 32 bits.
    context.properties = {
        {"app_version", "1.10"}, {"device_type", "tablet"},       {"device_vendor", "iPad Pro"},
        {"os", "android"},       {"geo_city", nullptr},           {"device_country", "GB"},
        {"launches", 7},         {"first_seen", 1700000000123LL}, {"level", "12"}};
    context.eventCounters = {{"game_start", 3}};
    return context;
}

struct SegmentCase {
    const char* name;
    Json::Value segment;
    bool fits;
};

// "set" and "not_set" ask only whether the name is present, so a null entry counts as set. The
// other operators need an operator text, at least one listed value and a property that is not
// null; without them even "!=" does not fit.
TEST(VarrelSegmentChecker, TestsTheMergedPropertiesByTypeAndOperator) {
    // Equality looks through the whole list: launches is 7 and fits {5, 7}. An order operator uses
    // the first value only: 7 > 6 fits {6, 100} although 7 > 100 is false. Operators foreign to a
    // type, such as "<" on strings or "contains" on numbers, do not fit instead of throwing.
    const std::vector<SegmentCase> cases = {
        {"set on a null device entry", Segment("geo_city", "string", "set", nullptr), true},
        {"not_set on an absent name", Segment("coins", "numeric", "not_set", nullptr), true},
        {"set on an absent name", Segment("coins", "numeric", "set", {1}), false},
        {"no operator", Segment("os", "string", "", {"android"}), false},
        {"no values", Segment("os", "string", "=", nullptr), false},
        {"empty values", Segment("os", "string", "=", Json::Value::array()), false},
        {"null property", Segment("geo_city", "string", "!=", {"x"}), false},
        {"version >= 1.4 on 1.10", Segment("app_version", "version", ">=", {1.4}), true},
        {"version < 1.4 on 1.10", Segment("app_version", "version", "<", {"1.4"}), false},
        {"string = in any case", Segment("device_country", "string", "=", {"US", "gb"}), true},
        {"string != in any case", Segment("device_country", "string", "!=", {"gB"}), false},
        {"contains lower-cased", Segment("device_vendor", "string", "contains", {"pad"}), true},
        {"not_contains", Segment("device_vendor", "string", "not_contains", {"phone"}), true},
        {"string order operator", Segment("device_vendor", "string", "<", {"z"}), false},
        {"numeric = integer", Segment("launches", "numeric", "=", {5, 7}), true},
        {"numeric order on the first value", Segment("launches", "numeric", ">", {6, 100}), true},
        {"numeric contains", Segment("launches", "numeric", "contains", {7}), false},
        {"numeric on a number as text", Segment("level", "numeric", ">=", {12}), true},
        {"numeric on a text", Segment("device_type", "numeric", "=", {1}), false},
        {"numeric listed text skipped", Segment("launches", "numeric", "=", {"x", 7}), true},
        {"unknown type", Segment("os", "bool", "=", {"android"}), false},
        // Neighbouring millisecond timestamps are one 32-bit float.
        {"numeric timestamp equality", Segment("first_seen", "numeric", "=", {1700000000124LL}), false},
        {"numeric timestamp order", Segment("first_seen", "numeric", "<", {1700000000124LL}), true},
    };
    const TargetingContext context = Device();
    for (const SegmentCase& c : cases) EXPECT_EQ(SegmentChecker(c.segment).IsFit(context), c.fits) << c.name;
}

// The device has counted game_start three times and game_over not at all. An event never counted
// is not treated as a count of zero, so "= 0" fails for game_over while "not_set" fits. "set" is
// no operator here and fails even for a counted event.
TEST(VarrelPerformedEventChecker, ComparesCountsAndKnowsNoSet) {
    struct Case {
        const char* condition;
        const char* event;
        int count;
        bool fits;
    };
    const std::vector<Case> cases = {
        {">=", "game_start", 3, true},     {">=", "game_start", 4, false},
        {"not_set", "game_over", 1, true}, {"not_set", "game_start", 1, false},
        {"set", "game_start", 1, false},   {"=", "game_over", 0, false},
        {"", "game_start", 3, false},
    };
    const TargetingContext context = Device();
    for (const Case& c : cases) {
        const Json::Value data = {
            {"id", 1}, {"name", c.event}, {"count", c.count}, {"condition", c.condition}};
        EXPECT_EQ(PerformedEventChecker(data).IsFit(context), c.fits) << c.condition << " " << c.event;
    }
}

TEST(VarrelPerformedEventChecker, CountsBeyondFloatPrecisionStayApart) {
    TargetingContext context;
    // 16777217 is 2^24 + 1, which a 32-bit float rounds to 16777216. Compared as floats the two
    // counts would be equal and ">" would fail.
    context.eventCounters = {{"tap", 16777217}};
    const Json::Value data = {{"id", 1}, {"name", "tap"}, {"count", 16777216}, {"condition", ">"}};
    EXPECT_TRUE(PerformedEventChecker(data).IsFit(context));
}

TEST(VarrelVersions, ScansTheFirstVersionLinearlyWithinTheCap) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1.2", "1.2.0"},
        {"release 2.5.1-beta", "2.5.1"},
        {"1.2.3.4", "1.2.3"},
        {"10", "10.0.0"},
        {"no digits", "0.0.0"},
        {"", "0.0.0"},
        {"v1..2", "1.0.0"},
        {"3.", "3.0.0"},
        {std::string(BaseConditionChecker::kMaxVersionTextLength, 'x') + "1.2.3", "0.0.0"},
    };
    // The shortened text keeps a failure message readable for the case that fills the whole length
    // cap and has its version just behind it.
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(BaseConditionChecker::GetCorrectVersionString(text), expected) << text.substr(0, 40);
    // A run of a million digits from the server is read in one bounded pass (a backtracking
    // pattern exhausts the stack on it); a part beyond 64 bits saturates.
    EXPECT_EQ(BaseConditionChecker::ReadVersion(std::string(1 << 20, '9')),
              (BaseConditionChecker::Version{UINT64_MAX, 0, 0}));
    // The first part is exactly the largest 64-bit value and the second is one more, so both read
    // the same. Saturating must not stop the scan, which the 7 shows.
    EXPECT_EQ(BaseConditionChecker::ReadVersion("18446744073709551615.18446744073709551616.7"),
              (BaseConditionChecker::Version{UINT64_MAX, UINT64_MAX, 7}));
}

// Empty segments together with no performed events set no requirement, so such a condition fits
// every device.
Json::Value Condition(int id, int priority, Json::Value segments) {
    return {{"id", id},
            {"name", "c"},
            {"priority", priority},
            {"segments", segments},
            {"performed_events", Json::Value::array()}};
}

// Passing nullopt leaves the "value" key out altogether, which is a different document from one
// with a null value.
Json::Value ParameterData(const char* key, Json::Value conditions,
                          std::optional<Json::Value> value = "default") {
    Json::Value data = {{"id", 1}, {"key", key}, {"description", nullptr}, {"conditions", conditions}};
    if (value) data["value"] = *value;
    return data;
}

// Conditions 1 and 2 both fit at priority 5, so the later one gives "two". Condition 3 has the
// highest priority but wants ios on an android device, so "fallsThrough" goes on to condition 4
// and gets "four".
TEST(VarrelConditionsResolver, HigherPriorityThenLaterInTheDocumentDecides) {
    const Json::Value fits = Json::Value::array();
    const Json::Value misses = {Segment("os", "string", "=", {"ios"})};
    const Json::Value conditions = {Condition(1, 5, fits), Condition(2, 5, fits), Condition(3, 9, misses),
                                    Condition(4, 1, fits)};
    Parameters parameters;
    parameters.emplace_back(ParameterData(
        "equal", {{{"condition_id", 1}, {"value", "one"}}, {{"condition_id", 2}, {"value", "two"}}}));
    parameters.emplace_back(ParameterData("fallsThrough", {{{"condition_id", 3}, {"value", "three"}},
                                                           {{"condition_id", 4}, {"value", "four"}}}));
    parameters.emplace_back(ParameterData("noneFits", {{{"condition_id", 3}, {"value", "three"}}}));
    parameters.emplace_back(ParameterData("noValue", Json::Value::array(), std::nullopt));
    // The selection is written into the parameters passed in, and the indices below follow the
    // order in which they were added.
    Resolvers::Conditions::ConditionsResolver(conditions).ResolveConditions(parameters, Device());
    EXPECT_EQ(parameters[0].SelectedVariant().StringValue(), "two");
    EXPECT_EQ(parameters[1].SelectedVariant().StringValue(), "four");
    EXPECT_EQ(parameters[2].SelectedVariant().StringValue(), "default");
    EXPECT_FALSE(parameters[3].SelectedVariant().HasValue());
    // Reading a number from a variant without a value gives 0 and does not throw.
    EXPECT_EQ(parameters[3].SelectedVariant().LongValue(), 0);
}

TEST(VarrelDocument, ObjectsThatBreakThePresenceRulesAreRefused) {
    struct Case {
        const char* name;
        Json::Value segment;
    };
    // An id of 4294967296 is 2^32 and would become 0 if it were cut to 32 bits. The "value" key
    // may hold null but may not be absent.
    const std::vector<Case> cases = {
        {"missing id", {{"type", "string"}, {"value", nullptr}, {"option", "os"}, {"condition", "set"}}},
        {"id as text",
         {{"id", "1"}, {"type", "string"}, {"value", nullptr}, {"option", "os"}, {"condition", "set"}}},
        {"id beyond 32 bits",
         {{"id", 4294967296LL},
          {"type", "string"},
          {"value", nullptr},
          {"option", "os"},
          {"condition", "set"}}},
        {"value no array",
         {{"id", 1}, {"type", "string"}, {"value", "os"}, {"option", "os"}, {"condition", "set"}}},
        {"missing value", {{"id", 1}, {"type", "string"}, {"option", "os"}, {"condition", "set"}}},
        {"option a number",
         {{"id", 1}, {"type", "string"}, {"value", nullptr}, {"option", 3}, {"condition", "set"}}},
        {"no object", Json::Value::array()},
    };
    for (const Case& c : cases) EXPECT_THROW(SegmentChecker{c.segment}, VarrelDocumentException) << c.name;
    // Null texts read as "".
    EXPECT_NO_THROW(SegmentChecker(Json::Value{
        {"id", 1}, {"type", nullptr}, {"value", nullptr}, {"option", nullptr}, {"condition", nullptr}}));
    EXPECT_THROW(Parameter(ParameterData("twice", {{{"condition_id", 1}}, {{"condition_id", 1}}})),
                 VarrelDocumentException);
}

}  // namespace
