#pragma once
// Deployment settings: server addresses, keys and ports, as a flat map of texts read from
// settings.json in the config folder over built-in defaults that point at the local stand-ins.
// A new setting is one more row in the defaults; the loader does not know the keys.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/exceptions.h"

namespace Engine {

namespace SettingKeys {
inline constexpr std::string_view BackendUrl = "backendUrl";
inline constexpr std::string_view RelayUrl = "relayUrl";
inline constexpr std::string_view RelayApiKey = "relayApiKey";
inline constexpr std::string_view CollectorUrl = "collectorUrl";
inline constexpr std::string_view RemoteConfigUrl = "remoteConfigUrl";
inline constexpr std::string_view GeoIpUrl = "geoIpUrl";
inline constexpr std::string_view NtpHost = "ntpHost";
inline constexpr std::string_view NtpPort = "ntpPort";
// The platform account the desktop sign-in stands in for.
inline constexpr std::string_view SignInAccount = "signInAccount";
}  // namespace SettingKeys

// A settings file that exists and cannot be used; the message names the file and the error.
class SettingsException : public System::Exception {
  public:
    using System::Exception::Exception;
};

class AppSettings {
  public:
    using Map = std::map<std::string, std::string, std::less<>>;

    static constexpr std::size_t kMaxFileBytes = 1 << 20;

    // The defaults alone.
    AppSettings();

    static const Map& Defaults();

    // The defaults overlaid with the file's top-level members. Strings are taken as they are,
    // numbers and booleans as their JSON text. A missing file gives the defaults quietly; a member
    // of another kind keeps its default with a logged warning. A file that exists but is not a
    // regular file, is larger than kMaxFileBytes, cannot be read or is no JSON object throws
    // SettingsException: falling back to the defaults would send the device's token to whatever
    // listens at the default addresses. Never writes the file and never logs nor reports a value.
    static AppSettings Load(const std::filesystem::path& file);
    // Load for the file's text; `file` names it in messages.
    static AppSettings Parse(std::string_view text, const std::filesystem::path& file);

    bool Has(std::string_view key) const { return _values.find(key) != _values.end(); }
    // Throw System::KeyNotFoundException for an unknown key; GetInt and GetBool throw
    // System::FormatException for a text of the wrong form.
    const std::string& GetString(std::string_view key) const;
    int GetInt(std::string_view key) const;
    bool GetBool(std::string_view key) const;

    void Set(std::string_view key, std::string value) {
        _values.insert_or_assign(std::string(key), std::move(value));
    }
    const Map& Values() const { return _values; }

  private:
    Map _values;
};

}  // namespace Engine
