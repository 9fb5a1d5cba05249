#pragma once
// The analytics keys of each platform. Only the Android record is read; its values are
// deployment settings.
#include <string>

#include "json/value.h"

namespace Configs {

// A value: readers take a copy.
struct AnalyticsKeys {
    std::string quilloApiKey;  // the maker's service SDK token
    std::string amplitudeApiKey;
    std::string appsFlyerAppId;   // the install-attribution SDK's app identifier
    std::string appsFlyerDevKey;  // and its developer key
    bool operator==(const AnalyticsKeys&) const = default;
};

struct AnalyticsConfig {
    AnalyticsKeys AndroidAnalyticsKeys;
    AnalyticsKeys IOSAnalyticsKeys;
};

void from_json(const Json::Value& json, AnalyticsKeys& keys);
void from_json(const Json::Value& json, AnalyticsConfig& config);

}  // namespace Configs
