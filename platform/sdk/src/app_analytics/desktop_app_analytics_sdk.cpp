/*
 * Each call is turned into a JSON object and passed through Write to the one log file, opened in
 * the constructor. Without a file the calls still build their objects but leave no line.
 */
#include "sdk/app_analytics/desktop_app_analytics_sdk.h"

#include <utility>

namespace Sdk::AppAnalytics {

DesktopAppAnalyticsSdk::DesktopAppAnalyticsSdk(std::filesystem::path file)
    : _file(JsonLines::TryOpen(file, "[AppAnalytics]")) {}

void DesktopAppAnalyticsSdk::SetUserId(const std::string& userId) {
    Write("user_id", Json::Value{{"userId", userId}});
}

void DesktopAppAnalyticsSdk::SetUserProperty(const std::string& name, const std::string& value) {
    Write("user_property", Json::Value{{"name", name}, {"value", value}});
}

void DesktopAppAnalyticsSdk::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    Json::Value members = Json::Value::object();
    members["name"] = name;
    members["parameters"] = Json::Value::object();
    // Visiting keeps each value's own type, so the integer 3 is not written as the text "3". A
    // repeated name keeps its last value, and an empty list leaves `parameters` as {}.
    for (const auto& parameter : parameters)
        std::visit([&](const auto& value) { members["parameters"][parameter.name] = value; },
                   parameter.value);
    Write("event", members);
}

void DesktopAppAnalyticsSdk::Write(std::string_view kind, const Json::Value& members) {
    JsonLines::WriteOrWarn(_file, "[AppAnalytics]", kind, members);
}

}  // namespace Sdk::AppAnalytics
