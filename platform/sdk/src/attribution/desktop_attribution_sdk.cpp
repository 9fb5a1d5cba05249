/*
 * Start, user id and event calls each append a line through Write, while InitSdk and AnonymizeUser
 * only store what StartSdk later uses. InitSdk therefore has to come before StartSdk for the
 * listener to get its answer, and the anonymize flag counts as it stands at that moment.
 */
#include "sdk/attribution/desktop_attribution_sdk.h"

#include <string>
#include <utility>

#include "engine/secure_random.h"

namespace Sdk::Attribution {

DesktopAttributionSdk::DesktopAttributionSdk(std::filesystem::path file,
                                             std::shared_ptr<Engine::IPreferences> preferences)
    : _file(JsonLines::TryOpen(file, "[Attribution]")), _preferences(std::move(preferences)) {}

// Both keys are left unnamed and dropped, so they cannot reach the file.
void DesktopAttributionSdk::InitSdk(const std::string&, const std::string&,
                                    std::weak_ptr<IConversionDataListener> listener) {
    _listener = std::move(listener);
}

void DesktopAttributionSdk::StartSdk() {
    Write("start", Json::Value{{"anonymized", _anonymize}});
    // Runs inside StartSdk, even when no file is open. The lock keeps the listener alive during
    // the call; one already gone is skipped.
    if (auto listener = _listener.lock()) listener->onConversionDataSuccess(R"({"af_status":"Organic"})");
}

void DesktopAttributionSdk::SetCustomerUserId(const std::string& userId) {
    Write("customer_user_id", Json::Value{{"userId", userId}});
}

void DesktopAttributionSdk::SendEvent(const std::string& name,
                                      const std::map<std::string, std::string>& values) {
    Json::Value members = Json::Value::object();
    members["name"] = name;
    members["values"] = Json::Value::object();
    for (const auto& [key, value] : values) members["values"][key] = value;
    Write("event", members);
}

std::string DesktopAttributionSdk::GetAppsFlyerId() {
    // Looks in memory first, then in the preferences, and makes a new id only if both are empty.
    // An empty stored text thus counts as no id and is replaced.
    if (_deviceId.empty() && _preferences) _deviceId = _preferences->GetString(kDeviceIdKey);
    if (_deviceId.empty()) {
        _deviceId = Engine::SecureRandom::HexToken();
        if (_preferences) _preferences->SetString(kDeviceIdKey, _deviceId);
    }
    return _deviceId;
}

void DesktopAttributionSdk::Write(std::string_view kind, const Json::Value& members) {
    JsonLines::WriteOrWarn(_file, "[Attribution]", kind, members);
}

}  // namespace Sdk::Attribution
