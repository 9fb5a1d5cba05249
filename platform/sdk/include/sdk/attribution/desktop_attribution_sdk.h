#pragma once
// The attribution SDK on the desktop: a desktop install is organic, so StartSdk answers the
// listener at once with {"af_status": "Organic"}. What the app hands it goes to a JSON-lines file
// (kinds "start", "customer_user_id", "event" with "name" and "values"); its device id is made
// once at random and kept in the preferences store. A file that cannot be opened is logged once
// and nothing is written; a line that cannot be written is logged as a warning naming the kind only.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/preferences.h"
#include "sdk/attribution/attribution_sdk.h"
#include "sdk/json_lines/json_lines_file.h"

namespace Sdk::Attribution {

class DesktopAttributionSdk final : public IAttributionSdk {
  public:
    static constexpr std::string_view kFileName = "attribution.jsonl";
    static constexpr std::string_view kDeviceIdKey = "DesktopAttributionSdk/DeviceId";

    // Without preferences the device id lasts for the process only.
    DesktopAttributionSdk(std::filesystem::path file, std::shared_ptr<Engine::IPreferences> preferences);

    void InitSdk(const std::string& devKey, const std::string& appId,
                 std::weak_ptr<IConversionDataListener> listener) override;
    void AnonymizeUser(bool anonymize) override { _anonymize = anonymize; }
    void StartSdk() override;
    void SetCustomerUserId(const std::string& userId) override;
    void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) override;
    std::string GetAppsFlyerId() override;

  private:
    void Write(std::string_view kind, const Json::Value& members);

    // None when the file could not be opened.
    std::optional<JsonLines::JsonLinesFile> _file;
    std::shared_ptr<Engine::IPreferences> _preferences;
    std::weak_ptr<IConversionDataListener> _listener;
    std::string _deviceId;
    bool _anonymize = false;
};

}  // namespace Sdk::Attribution
