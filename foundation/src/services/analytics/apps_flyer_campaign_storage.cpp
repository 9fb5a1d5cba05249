/*
 * Keeps one attribution campaign as JSON text under a single preferences key. Writing goes through
 * to_json and replaces the whole text; reading parses it and goes through from_json. Missing text
 * or text that cannot be read gives a default campaign, so callers need no error path for bad
 * data.
 */
#include "foundation/services/analytics/apps_flyer_campaign_storage.h"

#include <exception>

#include "engine/exceptions.h"
#include "engine/log.h"

namespace Zorbin::Analytics::AppsFlyerModule {

namespace {
// A missing member leaves the field as it was, so text written without one of the members still
// loads with that field's default.
template <class T>
void ReadMember(const Json::Value& json, const char* name, T& value) {
    if (auto found = json.find(name); found != json.end()) found->get_to(value);
}
}  // namespace

void to_json(Json::Value& json, const AppsFlyerCampaignData& data) {
    json = Json::Value::object();
    json["UseCustom"] = data.UseCustom;
    json["AfStatus"] = data.AfStatus;
    json["MediaSource"] = data.MediaSource;
    json["Campaign"] = data.Campaign;
    json["CampaignId"] = data.CampaignId;
}

void from_json(const Json::Value& json, AppsFlyerCampaignData& data) {
    // Without this check an array or a number would pass for a campaign with no members. The
    // exception is caught and logged in GetAppsFlyerCampaignData.
    if (!json.is_object())
        throw Json::TypeMismatchException(std::string("A campaign is a JSON object, not ") +
                                          Json::KindName(json));
    ReadMember(json, "UseCustom", data.UseCustom);
    ReadMember(json, "AfStatus", data.AfStatus);
    ReadMember(json, "MediaSource", data.MediaSource);
    ReadMember(json, "Campaign", data.Campaign);
    ReadMember(json, "CampaignId", data.CampaignId);
}

AppsFlyerCampaignStorage::AppsFlyerCampaignStorage()
    : AppsFlyerCampaignStorage(Engine::Preferences::Instance()) {}

AppsFlyerCampaignStorage::AppsFlyerCampaignStorage(std::shared_ptr<Engine::IPreferences> preferences)
    : _preferences(std::move(preferences)) {
    if (!_preferences)
        throw System::ArgumentNullException("AppsFlyerCampaignStorage needs a preferences store");
}

AppsFlyerCampaignData AppsFlyerCampaignStorage::GetAppsFlyerCampaignData() const {
    std::string text = _preferences->GetString(CustomAppsFlyerCampaignStorageKey);
    // Nothing stored yet is a normal state, so it returns the defaults without logging an error.
    if (text.empty()) return {};
    try {
        // Parsing and conversion share the try block, so malformed JSON and a wrong shape end the
        // same way.
        return Json::Parse(text).get<AppsFlyerCampaignData>();
    } catch (const std::exception& error) {
        Engine::Debug::LogError("The stored attribution campaign cannot be read: " +
                                std::string(error.what()));
        return {};
    }
}

void AppsFlyerCampaignStorage::SetAppsFlyerCampaignData(const AppsFlyerCampaignData& data) {
    _preferences->SetString(CustomAppsFlyerCampaignStorageKey, Json::Dump(Json::Value(data)));
}

}  // namespace Zorbin::Analytics::AppsFlyerModule
