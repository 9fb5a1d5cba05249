/*
 * Fills the analytics, ads and audio configuration structs from parsed JSON. Every reader first
 * refuses members it does not know through RequireKnownMembers, then fetches each expected one
 * with at(), which throws when it is absent, so an object must hold exactly the listed names.
 * Nested structs are read through get_to, which picks the from_json overload for the member's
 * type. Audio sources are also checked for repeated ids once they are all read.
 */
#include <set>

#include "foundation/configs/ads_config.h"
#include "foundation/configs/analytics_config.h"
#include "foundation/configs/audio_config.h"
#include "foundation/configs/config_document.h"
#include "json/exceptions.h"

namespace Configs {

void from_json(const Json::Value& json, AnalyticsKeys& keys) {
    RequireKnownMembers(json, {"quilloApiKey", "amplitudeApiKey", "appsFlyerAppId", "appsFlyerDevKey"},
                        "AnalyticsKeys");
    json.at("quilloApiKey").get_to(keys.quilloApiKey);
    json.at("amplitudeApiKey").get_to(keys.amplitudeApiKey);
    json.at("appsFlyerAppId").get_to(keys.appsFlyerAppId);
    json.at("appsFlyerDevKey").get_to(keys.appsFlyerDevKey);
}

void from_json(const Json::Value& json, AnalyticsConfig& config) {
    RequireKnownMembers(json, {"AndroidAnalyticsKeys", "IOSAnalyticsKeys"}, "AnalyticsConfig");
    json.at("AndroidAnalyticsKeys").get_to(config.AndroidAnalyticsKeys);
    json.at("IOSAnalyticsKeys").get_to(config.IOSAnalyticsKeys);
}

void from_json(const Json::Value& json, AdsUnitsIds& ids) {
    RequireKnownMembers(json, {"rewardedId", "interstitialId", "bannerId", "appOpenId"}, "AdsUnitsIds");
    json.at("rewardedId").get_to(ids.rewardedId);
    json.at("interstitialId").get_to(ids.interstitialId);
    json.at("bannerId").get_to(ids.bannerId);
    json.at("appOpenId").get_to(ids.appOpenId);
}

void from_json(const Json::Value& json, AdsConfig& config) {
    RequireKnownMembers(json, {"MAXSdkKey", "AndroidUnitsIds", "IOSUnitsIds"}, "AdsConfig");
    json.at("MAXSdkKey").get_to(config.MAXSdkKey);
    json.at("AndroidUnitsIds").get_to(config.AndroidUnitsIds);
    json.at("IOSUnitsIds").get_to(config.IOSUnitsIds);
}

namespace {
// Returns the id at its second occurrence, or null when all differ: for a, b, a it points into the
// third item. The pointer refers into items, so it lasts only while that vector is left unchanged.
const std::string* FirstRepeatedId(const std::vector<AudioSourceItem>& items) {
    std::set<std::string> ids;
    for (const auto& item : items)
        if (!ids.insert(item.sourceId).second) return &item.sourceId;
    return nullptr;
}
}  // namespace

bool AudioConfig::NoDuplicates() const {
    return FirstRepeatedId(AudioSources) == nullptr;
}

void from_json(const Json::Value& json, AudioSourceItem& item) {
    RequireKnownMembers(json, {"sourceId", "audioSource"}, "AudioSourceItem");
    json.at("sourceId").get_to(item.sourceId);
    json.at("audioSource").get_to(item.audioSource);
}

void from_json(const Json::Value& json, AudioConfig& config) {
    RequireKnownMembers(json, {"MasterMixer", "AudioSources"}, "AudioConfig");
    json.at("MasterMixer").get_to(config.MasterMixer);
    json.at("AudioSources").get_to(config.AudioSources);
    // This runs after config is filled, so on a repeat the caller is left with a populated config
    // beside the exception.
    if (const std::string* repeated = FirstRepeatedId(config.AudioSources))
        throw Json::TypeMismatchException("Two audio sources share the sourceId \"" + *repeated + "\"");
}

}  // namespace Configs
