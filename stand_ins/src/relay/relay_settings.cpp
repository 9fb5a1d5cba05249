/*
 * Reads the relay's four texts from one JSON file; a missing or null member becomes an empty text,
 * while an unreadable file or a member of another kind throws.
 */
#include "stand_ins/relay_settings.h"

#include "settings_file.h"

namespace StandIns {

RelaySettings LoadRelaySettings(const std::filesystem::path& file) {
    const Json::Value document = ReadSettingsFile(file);
    RelaySettings settings;
    settings.apiKey = SettingText(document, "relayApiKey", file);
    settings.completionsUrl = SettingText(document, "completionsUrl", file);
    settings.completionsModel = SettingText(document, "completionsModel", file);
    settings.completionsApiKey = SettingText(document, "completionsApiKey", file);
    return settings;
}

}  // namespace StandIns
