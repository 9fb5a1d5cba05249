/*
 * Tests one user property of the context against a configured list of values. The constructor
 * reads the operator, the value type and the list; IsFit settles the presence operators first and
 * then converts both sides to the configured type and leaves the comparison to
 * BaseConditionChecker. A property that is missing or cannot be converted does not fit.
 */
#include "ads_analytics/varrel/conditions/segment_checker.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "ads_analytics/varrel/conditions/base_condition_checker.h"
#include "ads_analytics/varrel/document_reader.h"
#include "foundation/services/remote_config/parameter_variant.h"

namespace QuilloSdk::Varrel::Conditions::Checkers {
namespace {

// A JSON number, or a text that is one number and nothing else (user properties are often set as
// text); none otherwise.
std::optional<double> ReadNumber(const Json::Value& value) {
    if (value.is_number()) return value.get<double>();
    if (!value.is_string()) return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be used up, so "12px" and " 12" are no numbers. from_chars also reads
    // "inf" and "nan", which the last test turns away.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(number))
        return std::nullopt;
    return number;
}

std::string TextForm(const Json::Value& value) {
    // Property and listed values go through the same conversion, so a difference in JSON kind
    // alone is judged by their text.
    return Services::RemoteConfig::ParameterVariant(value).StringValue();
}

}  // namespace

SegmentChecker::SegmentChecker(const Json::Value& data) {
    Document::RequireObject(data, "segments[]");
    _id = Document::RequireInt32(data, "id");
    _valueType = Document::RequireText(data, "type");
    // A null list leaves _values unset, while a missing member throws.
    if (const Json::Value* values = Document::RequireArrayOrNull(data, "value")) _values = *values;
    _option = Document::RequireText(data, "option");
    _condition = Document::RequireText(data, "condition");
}

bool SegmentChecker::IsFit(const TargetingContext& context) const {
    const Json::Value& properties = context.properties;
    const auto found = properties.find(_option);
    const bool present = found != properties.end();
    // Presence is decided before the value list is looked at, so these operators need no list. A
    // property holding null counts as present here.
    if (_condition == "set") return present;
    if (_condition == "not_set") return !present;
    if (_condition.empty()) return false;
    if (!_values || _values->empty()) return false;
    // A null or missing property fails even "!=".
    if (!present || found->is_null()) return false;
    if (_valueType == "numeric") {
        const auto value = ReadNumber(*found);
        if (!value) return false;
        std::vector<double> listed;
        // Items that are no numbers are skipped: for "x", 5, 9 the operator ">" compares with 5.
        // If none is left, TestNumeric gets an empty list and returns false.
        for (const Json::Value& item : *_values)
            if (const auto number = ReadNumber(item)) listed.push_back(*number);
        return BaseConditionChecker::TestNumeric(*value, _condition, listed);
    }
    // An unknown value type makes the condition fail rather than throw.
    if (_valueType != "string" && _valueType != "version") return false;
    std::vector<std::string> listed;
    listed.reserve(_values->size());
    for (const Json::Value& item : *_values) listed.push_back(TextForm(item));
    return _valueType == "string" ? BaseConditionChecker::TestString(TextForm(*found), _condition, listed)
                                  : BaseConditionChecker::TestVersion(TextForm(*found), _condition, listed);
}

}  // namespace QuilloSdk::Varrel::Conditions::Checkers
