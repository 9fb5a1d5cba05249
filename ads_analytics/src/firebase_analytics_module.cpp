/*
 * Forwards analytics calls to the app-analytics SDK, turning the hub's values into the forms the
 * SDK takes. Initialize registers the module with the hub, if the hub is still alive. Events go
 * out as category and action joined by an underscore, and their parameters pass through
 * ObjDicToParamsArray, which keeps numbers as numbers and sends the rest as text.
 */
#include "ads_analytics/firebase_analytics_module.h"

#include <cstdint>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/exceptions.h"

namespace Zorbin::Analytics::FirebaseModule {

using Sdk::AppAnalytics::Parameter;

FirebaseAnalyticsModule::FirebaseAnalyticsModule(std::shared_ptr<Sdk::AppAnalytics::IAppAnalyticsSdk> sdk,
                                                 std::shared_ptr<IAnalyticsHub> hub)
    : _sdk(std::move(sdk)), _hub(std::move(hub)) {
    if (!_sdk) throw System::ArgumentNullException("FirebaseAnalyticsModule needs the app-analytics SDK");
}

void FirebaseAnalyticsModule::Initialize() {
    // Registration waits until after construction because shared_from_this needs a shared_ptr that
    // already owns the module. The hub is held weakly, so a hub that is gone makes this a no-op.
    if (auto hub = _hub.lock()) hub->RegisterAnalyticsModule(shared_from_this());
}

void FirebaseAnalyticsModule::SetUserId(const std::string& userId) {
    _sdk->SetUserId(userId);
}

void FirebaseAnalyticsModule::SetUserProperty(const std::string& name, const AnalyticsValue& value) {
    _sdk->SetUserProperty(name, value.ToText());
}

void FirebaseAnalyticsModule::TrackScreenView(const std::string& screenName) {
    _sdk->LogEvent(std::string(TRACK_SCREEN_VIEW_EVENT_NAME),
                   {Parameter{std::string(TRACK_SCREEN_VIEW_PARAMETR_NAME), screenName}});
}

// The second parameter set is not sent. Null parameters give an event with an empty list, so
// "shop" and "open" with null become "shop_open" with no parameters.
void FirebaseAnalyticsModule::TrackEvent(const std::string& category, const std::string& action,
                                         const AnalyticsParametersPtr& parameters,
                                         const AnalyticsParametersPtr&) {
    _sdk->LogEvent(category + "_" + action,
                   parameters ? ObjDicToParamsArray(*parameters) : std::vector<Parameter>{});
}

std::vector<Parameter> FirebaseAnalyticsModule::ObjDicToParamsArray(const AnalyticsParameters& parameters) {
    std::vector<Parameter> converted;
    for (const auto& entry : parameters) {
        const auto& value = entry.second;  // a lambda may not capture a structured binding in clang 14
        Parameter parameter{entry.first, std::string()};
        std::visit(
            [&](const auto& held) {
                using T = std::decay_t<decltype(held)>;
                // Integers widen to 64 bits and floats to double, so the SDK sees one integer type
                // and one floating type. A held int 7 is sent as the integer 7, not as the text
                // "7".
                if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t>)
                    parameter.value = static_cast<std::int64_t>(held);
                else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
                    parameter.value = static_cast<double>(held);
                else
                    parameter.value = value.ToText();
            },
            value.Value());
        converted.push_back(std::move(parameter));
    }
    return converted;
}

}  // namespace Zorbin::Analytics::FirebaseModule
