/*
 * Runs the profile migrations that are still due, in a fixed order, and records the version
 * reached. The preferences hold both facts that decide this: the installed version and one applied
 * mark for each migration. A migration runs when it has no mark and the installed version is below
 * its target. Run and RunForRestoredProfile differ only in how they set that version before the
 * shared pass.
 */
#include "profile/migrations/migrator.h"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "engine/log.h"
#include "engine/storage/app_info.h"
#include "engine/storage/preferences.h"
#include "profile/migrations/concrette_migrations.h"
#include "profile/migrations/version.h"

namespace Migrations {

namespace {

// Built on the first call and then reused. The order matters: Migration03012024 must stay ahead of
// Migration27032024, which reads the colours it converts.
const std::vector<std::unique_ptr<Migration>>& AllMigrations() {
    static const auto migrations = [] {
        std::vector<std::unique_ptr<Migration>> list;
        list.push_back(std::make_unique<ConcretteMigrations::Migration03012024>());
        list.push_back(std::make_unique<ConcretteMigrations::Migration13032024>());
        list.push_back(std::make_unique<ConcretteMigrations::Migration27032024>());
        list.push_back(std::make_unique<ConcretteMigrations::Migration12082024>());
        list.push_back(std::make_unique<ConcretteMigrations::Migration13092024>());
        return list;
    }();
    return migrations;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

// Session 1 runs no migrations and records the current version, so those with a target at or below
// it do not become due later.
void Migrator::Run(int sessionNumber) {
    if (sessionNumber != 1) {
        RunDueMigrations();
        return;
    }
    SetVersionString(Engine::AppInfo::Current().Version());
}

void Migrator::RunForRestoredProfile(std::string_view profileVersion) {
    // Must come first, since RunDueMigrations reads the version back from the preferences.
    SetVersionString(profileVersion);
    RunDueMigrations();
}

void Migrator::RunDueMigrations() {
    const std::string installedText = VersionString();
    const std::optional<Version> parsed = Version::TryParse(installedText);
    if (!parsed)
        Engine::Debug::LogWarning("Migrator: installed version \"" + installedText +
                                  "\" is unreadable; taken as " + DEFAULT_VERSION);
    // With 0.0.0, every unmarked migration with a higher target is due.
    const Version installed = parsed.value_or(Version(0, 0, 0));
    bool allApplied = true;
    for (const auto& migration : AllMigrations()) {
        if (IsMigrationApplied(*migration) || !(installed < migration->TargetVersion())) continue;
        // A failure does not stop the later migrations; it only holds back the version.
        if (!ApplyMigration(*migration)) allApplied = false;
    }
    // After a failure the installed version is written back unchanged, so the failed migration is
    // still below its target at the next run. The marks keep those that succeeded from running
    // twice.
    SetVersionString(allApplied ? Engine::AppInfo::Current().Version() : installed.ToString());
}

std::string Migrator::VersionString() {
    return GetCorrectVersionString(
        Engine::Preferences::Instance()->GetString(INSTALL_VERSION_KEY, DEFAULT_VERSION));
}

void Migrator::SetVersionString(std::string_view version) {
    Engine::Preferences::Instance()->SetString(INSTALL_VERSION_KEY, GetCorrectVersionString(version));
}

// Missing parts become 0: "v1.2-beta" gives "1.2.0", "build 7" gives "7.0.0" and a text without
// digits gives "0.0.0". A fourth number is ignored.
std::string Migrator::GetCorrectVersionString(std::string_view text) {
    std::array<std::string, 3> parts{"0", "0", "0"};
    std::size_t at = 0;
    while (at < text.size() && !IsDigit(text[at])) ++at;
    // The first match of (\d+(\.\d+(\.\d+)?)?): up to three digit runs joined by single dots.
    for (std::size_t part = 0; part < parts.size() && at < text.size(); ++part) {
        const std::size_t start = at;
        while (at < text.size() && IsDigit(text[at])) ++at;
        parts[part] = std::string(text.substr(start, at - start));
        // A dot joins two parts only if a digit follows it directly, so "1." and "1..2" both give
        // "1.0.0".
        if (at + 1 >= text.size() || text[at] != '.' || !IsDigit(text[at + 1])) break;
        ++at;
    }
    return parts[0] + "." + parts[1] + "." + parts[2];
}

bool Migrator::ApplyMigration(Migration& migration) {
    // Only Failed withholds the mark. NothingToDo sets it too, so a migration that found no data
    // does not look again.
    if (migration.Migrate() == MigrationResult::Failed) {
        Engine::Debug::LogWarning("Migrator: " + GetMigrationPrefsKey(migration) +
                                  " failed and is not marked applied; it runs again next time");
        return false;
    }
    Engine::Preferences::Instance()->SetInt(GetMigrationPrefsKey(migration), 1);
    return true;
}

bool Migrator::IsMigrationApplied(const Migration& migration) {
    return Engine::Preferences::Instance()->GetInt(GetMigrationPrefsKey(migration), 0) != 0;
}

// The name is the stored key, so changing it would leave the old mark unfound and the migration
// could run again.
std::string Migrator::GetMigrationPrefsKey(const Migration& migration) {
    return migration.FullTypeName();
}

}  // namespace Migrations
