#pragma once
// What the remote-configuration and geolocation stand-ins answer with besides their data folder.
#include <string>
#include <string_view>

namespace StandIns {

// The path of the app's default "remoteConfigUrl" with the configuration service's version.
inline constexpr std::string_view RemoteConfigBasePath = "/api/v1.0";
// The path of the app's default "geoIpUrl".
inline constexpr std::string_view GeolocationPath = "/geoip";
// The editable configuration document in the data folder, written with a sample when missing.
inline constexpr std::string_view RemoteConfigFileName = "remote_config.json";

struct GeolocationSettings {
    std::string countryCode = "GB";
    std::string city = "London";
};

// The sample document: a condition on the geolocation country and a running experiment.
std::string_view SampleRemoteConfigDocument();

}  // namespace StandIns
