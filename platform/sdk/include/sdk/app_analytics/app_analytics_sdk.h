#pragma once
// The app-analytics SDK's event log: the user id, user properties as text and named events with
// typed parameters. The desktop form (desktop_app_analytics_sdk.h) writes what it is given as
// JSON lines; tests use ScriptedAppAnalyticsSdk.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace Sdk::AppAnalytics {

struct Parameter {
    std::string name;
    std::variant<std::int64_t, double, std::string> value;
    bool operator==(const Parameter&) const = default;
};

class IAppAnalyticsSdk {
  public:
    virtual ~IAppAnalyticsSdk() = default;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) = 0;
};

}  // namespace Sdk::AppAnalytics
