#pragma once
// One event-count test of a condition or an experiment's audience.
#include <cstdint>
#include <string>

#include "ads_analytics/varrel/targeting_context.h"
#include "json/value.h"

namespace QuilloSdk::Varrel::Conditions::Checkers {

class PerformedEventChecker {
  public:
    // A performed-event object; throws VarrelDocumentException when it breaks the presence rules.
    explicit PerformedEventChecker(const Json::Value& data);

    // "not_set" fits an event that never happened; otherwise the event's count is compared with
    // the listed count.
    bool IsFit(const TargetingContext& context) const;

  private:
    std::int32_t _id = 0;
    std::string _eventName;
    std::int32_t _eventCountValue = 0;
    std::string _condition;
};

}  // namespace QuilloSdk::Varrel::Conditions::Checkers
