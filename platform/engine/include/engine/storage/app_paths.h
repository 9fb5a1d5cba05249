#pragma once
// The app's folders on the desktop: the data folder (preferences, credentials, recordings, caches)
// and the config folder (deployment settings).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/environment.h"

namespace Engine {

class AppPaths {
  public:
    static constexpr std::string_view kAppFolder = "mooble";
    static constexpr std::string_view kSettingsFileName = "settings.json";

    // Both folders must be absolute.
    AppPaths(std::filesystem::path dataFolder, std::filesystem::path configFolder);

    // Data: "--data-dir <dir>" (or "--data-dir=<dir>"), else $XDG_DATA_HOME/mooble, else
    // ~/.local/share/mooble. Config: "--config-dir <dir>", else $XDG_CONFIG_HOME/mooble, else
    // ~/.config/mooble. Relative XDG values are ignored, as the XDG rules say; relative
    // arguments are taken from the working folder. Other arguments are left to their readers.
    // Throws System::ArgumentException for an option without a value and
    // System::InvalidOperationException when no home folder is known.
    static AppPaths Resolve(const std::vector<std::string>& args, const EnvironmentReader& environment);
    static AppPaths Resolve(int argc, const char* const* argv, const EnvironmentReader& environment);

    const std::filesystem::path& DataFolder() const { return _dataFolder; }
    const std::filesystem::path& ConfigFolder() const { return _configFolder; }

    // A file directly inside a folder; the name must be a plain file name
    // (Storage::RequireSafeFileName), so outside text cannot reach another folder.
    std::filesystem::path DataFile(std::string_view fileName) const;
    std::filesystem::path ConfigFile(std::string_view fileName) const;
    std::filesystem::path SettingsFile() const { return ConfigFile(kSettingsFileName); }

    // Creates the data folder (and its parents) when missing and makes it the user's alone (0700),
    // tightening one that existed before. Throws StorageException.
    void CreateDataFolder() const;

  private:
    std::filesystem::path _dataFolder;
    std::filesystem::path _configFolder;
};

}  // namespace Engine
