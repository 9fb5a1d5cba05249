#pragma once
// An audience: every segment and every performed-event check must fit; none fits everyone.
#include <vector>

#include "ads_analytics/varrel/conditions/performed_event_checker.h"
#include "ads_analytics/varrel/conditions/segment_checker.h"
#include "ads_analytics/varrel/targeting_context.h"
#include "json/value.h"

namespace QuilloSdk::Varrel::Conditions {

class ConditionsChecker {
  public:
    // Arrays of segment and performed-event objects; their checkers are appended in order.
    void SetupSegmentsCheckers(const Json::Value& segmentsData);
    void SetupPerformedEventCheckers(const Json::Value& performedEventsData);

    bool IsFit(const TargetingContext& context) const;

  private:
    std::vector<Checkers::SegmentChecker> _segments;
    std::vector<Checkers::PerformedEventChecker> _performedEvents;
};

}  // namespace QuilloSdk::Varrel::Conditions
