/*
 * Tests how often an event has been counted in the context against the count in the configuration.
 * The constructor throws if a member is missing or of the wrong kind.
 */
#include "ads_analytics/varrel/conditions/performed_event_checker.h"

#include "ads_analytics/varrel/conditions/base_condition_checker.h"
#include "ads_analytics/varrel/document_reader.h"

namespace QuilloSdk::Varrel::Conditions::Checkers {

PerformedEventChecker::PerformedEventChecker(const Json::Value& data) {
    Document::RequireObject(data, "performed_events[]");
    _id = Document::RequireInt32(data, "id");
    _eventName = Document::RequireText(data, "name");
    _eventCountValue = Document::RequireInt32(data, "count");
    _condition = Document::RequireText(data, "condition");
}

bool PerformedEventChecker::IsFit(const TargetingContext& context) const {
    const auto counter = context.eventCounters.find(_eventName);
    const bool counted = counter != context.eventCounters.end();
    // Handled before the check for a missing counter, which would make it fail.
    if (_condition == "not_set") return !counted;
    // An event with no counter is not treated as zero: "<" 3 fails for it, and so does "!=" 3.
    if (_condition.empty() || !counted) return false;
    return BaseConditionChecker::TestNumeric(static_cast<double>(counter->second), _condition,
                                             {static_cast<double>(_eventCountValue)});
}

}  // namespace QuilloSdk::Varrel::Conditions::Checkers
