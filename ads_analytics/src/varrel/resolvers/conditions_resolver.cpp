/*
 * Chooses parameter values by targeting conditions. The constructor orders the conditions by
 * precedence, and ResolveConditions gives each parameter the value of the first fitting condition
 * it names.
 */
#include "ads_analytics/varrel/resolvers/conditions_resolver.h"

#include <algorithm>
#include <optional>

#include "ads_analytics/varrel/document_reader.h"

namespace QuilloSdk::Varrel::Resolvers::Conditions {

ConditionsResolver::ConditionsResolver(const Json::Value& conditionsData) {
    if (!conditionsData.is_array())
        throw VarrelDocumentException("The configuration's conditions are no array");
    _conditions.reserve(conditionsData.size());
    for (const Json::Value& data : conditionsData) _conditions.emplace_back(data);
    // Highest priority comes first, and among equals the later one in the document wins.
    // Priorities A=1, B=3, C=3 sort to A, B, C and reverse to C, B, A.
    std::stable_sort(_conditions.begin(), _conditions.end(),
                     [](const Condition& a, const Condition& b) { return a.Priority < b.Priority; });
    std::reverse(_conditions.begin(), _conditions.end());
}

void ConditionsResolver::ResolveConditions(Parameters& parameters, const TargetingContext& context) const {
    // Each condition is evaluated at most once per call, and only when some parameter needs it.
    std::vector<std::optional<bool>> fits(_conditions.size());
    for (Parameter& parameter : parameters) {
        if (parameter.ValuesByConditions.empty()) continue;
        for (std::size_t i = 0; i < _conditions.size(); ++i) {
            const auto byCondition = parameter.ValuesByConditions.find(_conditions[i].Id);
            if (byCondition == parameter.ValuesByConditions.end()) continue;
            if (!fits[i]) fits[i] = _conditions[i].IsFit(context);
            // If no condition fits, the parameter keeps the selection it came with.
            if (!*fits[i]) continue;
            parameter.SelectValueVariant(byCondition->second.Value);
            break;
        }
    }
}

}  // namespace QuilloSdk::Varrel::Resolvers::Conditions
