#pragma once
// The JSON form of an analytics value, for the sinks that write documents.
#include "foundation/services/analytics/analytics_value.h"
#include "json/value.h"

namespace Zorbin::Analytics {

// Null, boolean, number or string; a float keeps its shortest decimal form, a value that is not
// finite is null.
Json::Value ToJson(const AnalyticsValue& value);

}  // namespace Zorbin::Analytics
