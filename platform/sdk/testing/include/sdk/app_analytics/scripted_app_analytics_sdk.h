#pragma once
// The app-analytics SDK for tests: keeps every call, optionally failing each one.
#include <string>
#include <vector>

#include "sdk/app_analytics/app_analytics_sdk.h"

namespace Sdk::Testing {

class ScriptedAppAnalyticsSdk final : public AppAnalytics::IAppAnalyticsSdk {
  public:
    struct Event {
        std::string name;
        std::vector<AppAnalytics::Parameter> parameters;
    };

    void SetUserId(const std::string& userId) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void LogEvent(const std::string& name, const std::vector<AppAnalytics::Parameter>& parameters) override;

    // Every call throws std::runtime_error after it is kept, as a broken SDK would.
    bool failing = false;
    std::vector<std::string> userIds;
    // "name=value"
    std::vector<std::string> userProperties;
    std::vector<Event> events;
};

}  // namespace Sdk::Testing
