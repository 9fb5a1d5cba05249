#pragma once
// One property test of a condition or an experiment's audience.
#include <cstdint>
#include <optional>
#include <string>

#include "ads_analytics/varrel/targeting_context.h"
#include "json/value.h"

namespace QuilloSdk::Varrel::Conditions::Checkers {

class SegmentChecker {
  public:
    // A segment object; throws VarrelDocumentException when it breaks the presence rules.
    explicit SegmentChecker(const Json::Value& data);

    // "set"/"not_set" look at presence alone. A "numeric" test reads numbers written as text too;
    // a property or listed value that is no number takes no part (the property makes it false).
    bool IsFit(const TargetingContext& context) const;

  private:
    std::int32_t _id = 0;
    std::string _valueType;
    std::optional<Json::Value> _values;  // an array, or none for null
    std::string _option;
    std::string _condition;
};

}  // namespace QuilloSdk::Varrel::Conditions::Checkers
