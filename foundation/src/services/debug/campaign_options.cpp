/*
 * Holds editable campaign fields for the debug panel and announces edits by property name through
 * Raise. Panel controls call the setters and actions, which update the fields and raise; a
 * listener can then read the whole set with CurrentData. Nothing is stored permanently here: the
 * two actions are signals for whoever listens, and loading stored data goes through the same
 * setters as typing does.
 */
#include "foundation/services/debug/campaign_options.h"

#include <utility>

#include "engine/log.h"
#include "foundation/services/analytics/apps_flyer_campaign_storage.h"
#include "json/value.h"

namespace Services::Debug {
namespace {
constexpr const char* kCategory = "Attribution campaign";
}

void CampaignOptions::SetAfStatus(std::string value) {
    _afStatus = std::move(value);
    Raise("AfStatus");
}

void CampaignOptions::SetCampaign(std::string value) {
    _campaign = std::move(value);
    Raise("Campaign");
}

void CampaignOptions::SetCampaignId(std::string value) {
    _campaignId = std::move(value);
    Raise("CampaignId");
}

void CampaignOptions::SetMediaSource(std::string value) {
    _mediaSource = std::move(value);
    Raise("MediaSource");
}

void CampaignOptions::SetUseCustomAFCompany(bool value) {
    _useCustomAFCompany = value;
    Raise("UseCustomAFCompany");
}

// Changes no field; the raised name tells the listener to take the current values.
void CampaignOptions::ApplyAppsflyerCompany() {
    Raise("ApplyAppsflyerCompany");
}

// The fields are emptied before the last Raise, so a listener that reacts to that name reads blank
// strings and UseCustom false from CurrentData. Six names are raised in total, five by the setters
// and then this one.
void CampaignOptions::ClearAppsflyerCompany() {
    SetUseCustomAFCompany(false);
    SetAfStatus("");
    SetMediaSource("");
    SetCampaign("");
    SetCampaignId("");
    Raise("ClearAppsflyerCompany");
}

// Raises the five field names but neither action name, so a listener that saves on actions does
// not write back what was just loaded.
void CampaignOptions::SetupInitialAppsflyerCompanyData(const AppsFlyerCampaignData& data) {
    Engine::Debug::LogWarning("SetupInitialAppsflyerCompanyData " + Json::Dump(Json::Value(data)));
    SetAfStatus(data.AfStatus);
    SetCampaign(data.Campaign);
    SetCampaignId(data.CampaignId);
    SetMediaSource(data.MediaSource);
    SetUseCustomAFCompany(data.UseCustom);
}

CampaignOptions::AppsFlyerCampaignData CampaignOptions::CurrentData() const {
    AppsFlyerCampaignData data;
    data.AfStatus = _afStatus;
    data.Campaign = _campaign;
    data.CampaignId = _campaignId;
    data.MediaSource = _mediaSource;
    data.UseCustom = _useCustomAFCompany;
    return data;
}

std::vector<DebugGui::Option> CampaignOptions::PanelOptions() {
    using Kind = DebugGui::Option::Kind;
    auto text = [this](const char* name, const std::string& field,
                       void (CampaignOptions::*set)(std::string)) {
        // The getter refers to the member itself, not to a copy, so the panel shows later changes;
        // this object must outlive the options it returns.
        return DebugGui::Option{
            .kind = Kind::Text,
            .category = kCategory,
            .name = name,
            .getText = [&field] { return field; },
            .setText = [this, set](std::string value) { (this->*set)(std::move(value)); }};
    };
    return {
        text("AfStatus", _afStatus, &CampaignOptions::SetAfStatus),
        text("MediaSource", _mediaSource, &CampaignOptions::SetMediaSource),
        text("Campaign", _campaign, &CampaignOptions::SetCampaign),
        text("CampaignId", _campaignId, &CampaignOptions::SetCampaignId),
        {.kind = Kind::Boolean,
         .category = kCategory,
         .name = "UseCustomAFCompany",
         .getBool = [this] { return _useCustomAFCompany; },
         .setBool = [this](bool value) { SetUseCustomAFCompany(value); }},
        {.kind = Kind::Action,
         .category = kCategory,
         .name = "ApplyAppsflyerCompany",
         .invoke = [this] { ApplyAppsflyerCompany(); },
         .confirmation = "Report this campaign from now on? Only the debugger's stored campaign changes."},
        {.kind = Kind::Action,
         .category = kCategory,
         .name = "ClearAppsflyerCompany",
         .invoke = [this] { ClearAppsflyerCompany(); },
         .confirmation = "Clear the custom campaign? Only the debugger's stored campaign changes."}};
}

}  // namespace Services::Debug
