/*
 * Combines segment and performed-event conditions into one test that holds when all of them hold.
 * The Setup calls fill the two lists from the configuration before IsFit is asked.
 */
#include "ads_analytics/varrel/conditions/conditions_checker.h"

#include <algorithm>

namespace QuilloSdk::Varrel::Conditions {

void ConditionsChecker::SetupSegmentsCheckers(const Json::Value& segmentsData) {
    // Appends to the list, so a second call adds conditions instead of replacing them.
    for (const Json::Value& segment : segmentsData) _segments.emplace_back(segment);
}

void ConditionsChecker::SetupPerformedEventCheckers(const Json::Value& performedEventsData) {
    for (const Json::Value& event : performedEventsData) _performedEvents.emplace_back(event);
}

bool ConditionsChecker::IsFit(const TargetingContext& context) const {
    // An empty list passes, so without conditions every context fits. Events are not looked at
    // once a segment has failed.
    return std::all_of(_segments.begin(), _segments.end(),
                       [&](const Checkers::SegmentChecker& segment) { return segment.IsFit(context); }) &&
           std::all_of(_performedEvents.begin(), _performedEvents.end(),
                       [&](const Checkers::PerformedEventChecker& event) { return event.IsFit(context); });
}

}  // namespace QuilloSdk::Varrel::Conditions
