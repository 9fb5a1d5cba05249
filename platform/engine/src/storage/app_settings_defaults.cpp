#include "engine/storage/app_settings.h"

namespace Engine {

// The stand-in servers listen on loopback: one HTTP port for every service, one UDP port for
// NTP (123 needs privileges). The relay key is empty: a deployment sets its own.
const AppSettings::Map& AppSettings::Defaults() {
    static const Map defaults{
        {std::string(SettingKeys::BackendUrl), "http://127.0.0.1:8470/api/v1/Users"},
        {std::string(SettingKeys::RelayUrl), "http://127.0.0.1:8470/relay/"},
        {std::string(SettingKeys::RelayApiKey), ""},
        {std::string(SettingKeys::CollectorUrl), "http://127.0.0.1:8470"},
        {std::string(SettingKeys::RemoteConfigUrl), "http://127.0.0.1:8470"},
        {std::string(SettingKeys::GeoIpUrl), "http://127.0.0.1:8470/geoip"},
        {std::string(SettingKeys::NtpHost), "127.0.0.1"},
        {std::string(SettingKeys::NtpPort), "8123"},
        {std::string(SettingKeys::SignInAccount), "local-player"},
    };
    return defaults;
}

}  // namespace Engine
