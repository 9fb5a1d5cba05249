#include "sdk/app_analytics/desktop_app_analytics_sdk.h"

#include <exception>
#include <utility>

#include "engine/log.h"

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
    for (const auto& parameter : parameters)
        std::visit([&](const auto& value) { members["parameters"][parameter.name] = value; },
                   parameter.value);
    Write("event", members);
}

// Analytics is no reason to break the app: a failed line is noted by its kind only.
void DesktopAppAnalyticsSdk::Write(std::string_view kind, const Json::Value& members) {
    if (!_file) return;
    try {
        _file->Write(kind, members);
    } catch (const std::exception&) {
        Engine::Debug::LogWarning("[AppAnalytics] a \"" + std::string(kind) + "\" line could not be written");
    }
}

}  // namespace Sdk::AppAnalytics
