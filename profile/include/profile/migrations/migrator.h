#pragma once
// Brings the device copy of the profile ("ProfileCache") up to the current package layout by a
// fixed, ordered list of migrations, chosen by the version installed before ("INSTALL_VERTION")
// and a per-migration applied flag. Works on Engine::Preferences::Instance(); synchronous.
#include <string>
#include <string_view>

namespace Migrations {

class Migration;

class Migrator {
public:
    static constexpr const char* INSTALL_VERSION_KEY = "INSTALL_VERTION";
    static constexpr const char* DEFAULT_VERSION = "0.0.0";

    // Runs the due migrations, then records the running app version (Engine::AppInfo).
    static void Run(int sessionNumber);

    static std::string VersionString();
    static void SetVersionString(std::string_view version);

    // One to three dot-separated numbers found in `text`, padded to three ("1.4" -> "1.4.0").
    static std::string GetCorrectVersionString(std::string_view text);

    static void ApplyMigration(Migration& migration);
    static bool IsMigrationApplied(const Migration& migration);
    static std::string GetMigrationPrefsKey(const Migration& migration);
};

}  // namespace Migrations
