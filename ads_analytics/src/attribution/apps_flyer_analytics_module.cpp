/*
 * Passes user ids, screen views and permitted events to the attribution SDK, and turns the SDK's
 * attribution reply into user properties on the hub. Initialize creates the handler that
 * FillAttribution waits on, starts the SDK and registers the module. A stored custom campaign
 * takes the place of the reply, and both paths use the same four property names. The hub is held
 * weakly because its lists own the module; once the hub is gone, the properties are dropped.
 */
#include "ads_analytics/attribution/apps_flyer_analytics_module.h"

#include <string>
#include <utility>

#include "engine/exceptions.h"
#include "engine/log.h"
#include "foundation/services/analytics/apps_flyer_campaign_storage.h"

namespace Zorbin::Analytics::AppsFlyerModule {

namespace {
// Only which values came, never the values: they tell where a child's install came from.
std::string AttributionLogText(const Json::Value& attribution) {
    // A reply with "af_status" and "campaign" gives "ATTRIBUTION: af_status, campaign"; an empty
    // one leaves the prefix alone.
    std::string text = "ATTRIBUTION: ";
    bool first = true;
    for (const auto& [key, value] : attribution.items()) {
        text += first ? "" : ", ";
        text += key;
        first = false;
    }
    return text;
}
}  // namespace

AppsFlyerAnalyticsModule::AppsFlyerAnalyticsModule(std::shared_ptr<Sdk::Attribution::IAttributionSdk> sdk,
                                                   std::shared_ptr<IAnalyticsHub> hub,
                                                   std::shared_ptr<Engine::IPreferences> preferences)
    : _sdk(std::move(sdk)), _hub(std::move(hub)), _preferences(std::move(preferences)) {
    if (!_sdk) throw System::ArgumentNullException("AppsFlyerAnalyticsModule needs the attribution SDK");
}

// The fallback is looked up at each call and not in the constructor, so a store set after
// construction still counts.
std::shared_ptr<Engine::IPreferences> AppsFlyerAnalyticsModule::Preferences() const {
    return _preferences ? _preferences : Engine::Preferences::Instance();
}

void AppsFlyerAnalyticsModule::Initialize(const std::string& appId, const std::string& devKey,
                                          std::optional<PermittedEvents> permittedEvents, int,
                                          bool anonymizeUser) {
    _permittedEvents = std::move(permittedEvents);
    // The handler is handed over in InitSdk and the anonymity choice is made before StartSdk, so
    // both are in place when the SDK begins its work.
    _afAttributionHandler = std::make_shared<AppsFlyerAttributionHandler>(Preferences());
    _sdk->InitSdk(devKey, appId, _afAttributionHandler);
    _sdk->AnonymizeUser(anonymizeUser);
    _sdk->StartSdk();
    // Registering last means that events from the hub find a started SDK. shared_from_this
    // requires the module to be owned by a shared_ptr.
    if (auto hub = _hub.lock()) hub->RegisterAnalyticsModule(shared_from_this());
}

Async::Task<> AppsFlyerAnalyticsModule::FillAttribution(float timeout) {
    // Keeps the module alive over the wait below, since its members are used again after it.
    auto self = shared_from_this();
    // This path needs no handler and no reply, so it works before Initialize and ends without
    // waiting.
    if (IsCustomAppsFlyerCampaign()) {
        ApplyCustomAppsFlyerCampaign();
        co_return;
    }
    if (!_afAttributionHandler)
        throw System::InvalidOperationException("AppsFlyerAnalyticsModule.FillAttribution before Initialize");
    // A second Initialize replaces the member; this copy keeps the handler being waited on alive.
    auto handler = _afAttributionHandler;
    const Json::Value attribution = co_await handler->GetAttribution(timeout);
    Engine::Debug::Log(AttributionLogText(attribution));

    AnalyticsParameters properties;
    // Property name on the hub first, key in the reply second. A reply of {"media_source": "x",
    // "campaign_id": 42} sets af_media_source to "x" and af_campaign_id to "42", and leaves the
    // other two properties untouched.
    static constexpr std::pair<const char*, const char*> kSources[] = {{"af_status", "af_status"},
                                                                       {"af_media_source", "media_source"},
                                                                       {"af_campaign", "campaign"},
                                                                       {"af_campaign_id", "campaign_id"}};
    for (const auto& [property, source] : kSources) {
        const auto found = attribution.find(source);
        if (found == attribution.end()) continue;
        properties.insert_or_assign(property, found->is_string() ? AnalyticsValue(found->get<std::string>())
                                                                 : AnalyticsValue(Json::Dump(*found)));
    }
    if (auto hub = _hub.lock()) hub->SetUserPropertiesBulk(properties);
}

bool AppsFlyerAnalyticsModule::IsCustomAppsFlyerCampaign() const {
    return AppsFlyerCampaignStorage(Preferences()).GetAppsFlyerCampaignData().UseCustom;
}

// Sets all four properties whatever they hold, unlike the reply path, which leaves out missing
// keys.
void AppsFlyerAnalyticsModule::ApplyCustomAppsFlyerCampaign() {
    const AppsFlyerCampaignData data = AppsFlyerCampaignStorage(Preferences()).GetAppsFlyerCampaignData();
    AnalyticsParameters properties;
    properties.insert_or_assign("af_status", data.AfStatus);
    properties.insert_or_assign("af_media_source", data.MediaSource);
    properties.insert_or_assign("af_campaign", data.Campaign);
    properties.insert_or_assign("af_campaign_id", data.CampaignId);
    if (auto hub = _hub.lock()) hub->SetUserPropertiesBulk(properties);
}

// Only stores the data; the hub's properties stay as they are until FillAttribution next reads it.
void AppsFlyerAnalyticsModule::SetCustomAppsFlyerCampaign(const AppsFlyerCampaignData& campaignData) {
    AppsFlyerCampaignStorage(Preferences()).SetAppsFlyerCampaignData(campaignData);
}

void AppsFlyerAnalyticsModule::SetUserId(const std::string& userId) {
    _sdk->SetCustomerUserId(userId);
}

void AppsFlyerAnalyticsModule::TrackScreenView(const std::string& screenName) {
    _sdk->SendEvent("navigate", {{"screenName", screenName}});
}

void AppsFlyerAnalyticsModule::TrackEvent(const std::string& category, const std::string& action,
                                          const AnalyticsParametersPtr& parameters,
                                          const AnalyticsParametersPtr&) {
    // Without a permitted list every event is sent. With one, the category must be listed, and its
    // action too if the category has an action set. Given "ads" with the set {"shown"} and "shop"
    // with no set, ads/shown and shop/buy go out, while ads/closed and level/start are dropped.
    if (_permittedEvents) {
        const auto found = _permittedEvents->find(category);
        if (found == _permittedEvents->end()) return;
        if (found->second && !found->second->contains(action)) return;
    }
    // The SDK takes text values only, so each parameter is converted; null parameters send an
    // empty map, and the options are not passed on.
    std::map<std::string, std::string> values;
    if (parameters)
        for (const auto& [key, value] : *parameters) values.insert_or_assign(key, value.ToText());
    _sdk->SendEvent(category + "_" + action, values);
}

}  // namespace Zorbin::Analytics::AppsFlyerModule
