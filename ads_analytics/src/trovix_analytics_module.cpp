/*
 * Adapts the general analytics interface to Trovix: screen views and events become Trovix events,
 * and the user id and other values become user properties. Initialize starts Trovix and then
 * registers this module with the hub.
 */
#include "ads_analytics/trovix_analytics_module.h"

#include <utility>

#include "foundation/services/analytics/analytics_value_json.h"

namespace Zorbin::Analytics::TrovixModule {

TrovixAnalyticsModule::TrovixAnalyticsModule(std::shared_ptr<QuilloSdk::Trovix::Trovix> trovix,
                                             std::shared_ptr<IAnalyticsHub> hub)
    : _trovix(std::move(trovix)), _hub(std::move(hub)) {}

void TrovixAnalyticsModule::Initialize() {
    _trovix->Initialize();
    // The hub is held weakly; if it is gone, Trovix still runs but the module is not registered.
    // shared_from_this needs the module to be owned by a shared_ptr.
    if (auto hub = _hub.lock()) hub->RegisterAnalyticsModule(shared_from_this());
}

void TrovixAnalyticsModule::SetUserId(const std::string& userId) {
    // The id travels as an ordinary user property under a fixed name.
    _trovix->SetUserProperty("user_id", userId);
}

void TrovixAnalyticsModule::SetUserProperty(const std::string& name, const AnalyticsValue& value) {
    _trovix->SetUserProperty(name, ToJson(value));
}

void TrovixAnalyticsModule::TrackScreenView(const std::string& screenName) {
    _trovix->TrackEvent("navigation", Json::Value{{"screenName", screenName}});
}

void TrovixAnalyticsModule::TrackEvent(const std::string& category, const std::string& action,
                                       const AnalyticsParametersPtr& parameters,
                                       const AnalyticsParametersPtr&) {
    // Stays null when no parameters are passed, while an empty set gives an empty object.
    Json::Value params;
    if (parameters) {
        params = Json::Value::object();
        for (const auto& [key, value] : *parameters) params[key] = ToJson(value);
    }
    // Category "shop" and action "open" give the event name "shop_open".
    _trovix->TrackEvent(category + "_" + action, std::move(params));
}

}  // namespace Zorbin::Analytics::TrovixModule
