/*
 * Keeps each call in a list and then fails it if the test asked for that. Keeping comes first, so
 * a test can still see the call that threw.
 */
#include "sdk/app_analytics/scripted_app_analytics_sdk.h"

#include <stdexcept>

namespace Sdk::Testing {

namespace {
void FailWhen(bool failing) {
    if (failing) throw std::runtime_error("the app-analytics SDK failed");
}
}  // namespace

void ScriptedAppAnalyticsSdk::SetUserId(const std::string& userId) {
    userIds.push_back(userId);
    FailWhen(failing);
}

void ScriptedAppAnalyticsSdk::SetUserProperty(const std::string& name, const std::string& value) {
    // Name "a" with value "b" is kept as "a=b".
    userProperties.push_back(name + "=" + value);
    FailWhen(failing);
}

void ScriptedAppAnalyticsSdk::LogEvent(const std::string& name,
                                       const std::vector<AppAnalytics::Parameter>& parameters) {
    events.push_back({name, parameters});
    FailWhen(failing);
}

}  // namespace Sdk::Testing
