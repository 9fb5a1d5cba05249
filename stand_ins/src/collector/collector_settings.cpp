/*
 * Reads the settings file as JSON and fills the collector's settings from its "quilloApiKey"
 * member.
 */
#include "stand_ins/collector_settings.h"

#include "settings_file.h"

namespace StandIns {

CollectorSettings LoadCollectorSettings(const std::filesystem::path& file) {
    const Json::Value document = ReadSettingsFile(file);
    return CollectorSettings{SettingText(document, "quilloApiKey", file)};
}

}  // namespace StandIns
