#pragma once
// Brings the device copy of the profile ("ProfileCache") up to the current package layout by a
// fixed, ordered list of migrations, chosen by the version installed before ("INSTALL_VERTION")
// and a per-migration applied flag. Works on Engine::Preferences::Instance(); synchronous.
//
// A migration that fails (unreadable document or package, data it cannot convert) is logged,
// stores nothing and is not marked applied; the others still run, and the installed version is
// left where it was, so the failed one is due again at the next run.
#include <string>
#include <string_view>

namespace Migrations {

class Migration;

class Migrator {
  public:
    static constexpr const char* INSTALL_VERSION_KEY = "INSTALL_VERTION";
    static constexpr const char* DEFAULT_VERSION = "0.0.0";

    // Runs the due migrations, then records the running app version (Engine::AppInfo). On the
    // first launch (session 1) nothing runs.
    static void Run(int sessionNumber);

    // For a profile document restored from the backend, already written to "ProfileCache":
    // runs the migrations due for `profileVersion` (its "AppVersion"; empty or unreadable counts
    // as "0.0.0") whatever the session number, then records the running app version. Applied
    // flags belong to the device, so a migration applied here before never runs again.
    static void RunForRestoredProfile(std::string_view profileVersion);

    // Both normalised with GetCorrectVersionString.
    static std::string VersionString();
    static void SetVersionString(std::string_view version);

    // One to three dot-separated numbers found in `text`, padded to three ("1.4" -> "1.4.0");
    // "0.0.0" when there are none.
    static std::string GetCorrectVersionString(std::string_view text);

    // Runs one migration; sets its flag and returns true unless it failed.
    static bool ApplyMigration(Migration& migration);
    static bool IsMigrationApplied(const Migration& migration);
    static std::string GetMigrationPrefsKey(const Migration& migration);

  private:
    static void RunDueMigrations();
};

}  // namespace Migrations
