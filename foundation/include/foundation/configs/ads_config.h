#pragma once
// The ad-mediation SDK key and the ad unit identifiers of each platform (the adapter uses the
// Android record). All values are deployment settings.
#include <string>

#include "json/value.h"

namespace Configs {

struct AdsUnitsIds {
    std::string rewardedId;
    std::string interstitialId;
    std::string bannerId;
    std::string appOpenId;
    bool operator==(const AdsUnitsIds&) const = default;
};

struct AdsConfig {
    std::string MAXSdkKey;
    AdsUnitsIds AndroidUnitsIds;
    AdsUnitsIds IOSUnitsIds;
};

void from_json(const Json::Value& json, AdsUnitsIds& ids);
void from_json(const Json::Value& json, AdsConfig& config);

}  // namespace Configs
