#pragma once
// A targeting condition: an audience with a priority, under which parameters take other values.
#include <cstdint>
#include <string>

#include "ads_analytics/varrel/conditions/conditions_checker.h"
#include "ads_analytics/varrel/targeting_context.h"
#include "json/value.h"

namespace QuilloSdk::Varrel::Resolvers::Conditions {

class Condition {
  public:
    // A condition object; throws VarrelDocumentException when it breaks the presence rules.
    explicit Condition(const Json::Value& data);

    bool IsFit(const TargetingContext& context) const { return _conditionsChecker.IsFit(context); }

    std::int32_t Id = 0;
    std::string Name;
    std::int32_t Priority = 0;

  private:
    QuilloSdk::Varrel::Conditions::ConditionsChecker _conditionsChecker;
};

}  // namespace QuilloSdk::Varrel::Resolvers::Conditions
