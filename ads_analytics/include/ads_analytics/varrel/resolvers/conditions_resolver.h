#pragma once
// Gives each parameter the value of the highest-priority condition that fits and names it; among
// equal priorities the one later in the document wins.
#include <vector>

#include "ads_analytics/varrel/parameter.h"
#include "ads_analytics/varrel/resolvers/condition.h"
#include "ads_analytics/varrel/targeting_context.h"
#include "json/value.h"

namespace QuilloSdk::Varrel::Resolvers::Conditions {

class ConditionsResolver {
  public:
    // The document's "remote_config"/"conditions" array.
    explicit ConditionsResolver(const Json::Value& conditionsData);

    // Each condition is checked once, however many parameters name it.
    void ResolveConditions(Parameters& parameters, const TargetingContext& context) const;

    const std::vector<Condition>& ConditionsInOrder() const { return _conditions; }

  private:
    std::vector<Condition> _conditions;  // in resolution order
};

}  // namespace QuilloSdk::Varrel::Resolvers::Conditions
