/*
 * Sets a flag in the profile when the stored session number is at least 2 and the onboarding value
 * is missing or false; otherwise the profile is left alone.
 */
#include <string>

#include "engine/log.h"
#include "engine/storage/preferences.h"
#include "profile/migrations/concrette_migrations.h"

namespace Migrations::ConcretteMigrations {

namespace {
constexpr const char* kOnboardingStartedKey = "UserOnBoarding/IS_ONBOARDING_STARTED";
constexpr const char* kDoNotShowAfterUpdateKey = "UserOnBoarding/DO_NOT_SHOW_AFTER_UPDATE";
}  // namespace

Migration12082024::Migration12082024() : Migration(kFullTypeName) {}

MigrationResult Migration12082024::Migrate() {
    return Guarded([this] {
        Json::Value profile = LoadProfile();
        // This number comes from the preferences, not the profile. A missing one counts as 0 and
        // ends in NothingToDo.
        const int sessionNumber = Engine::Preferences::Instance()->GetInt(kSessionNumber, 0);
        Engine::Debug::LogError("Migration12082024 sessionNumber " + std::to_string(sessionNumber));
        if (sessionNumber < 2) return MigrationResult::NothingToDo;
        // HasData goes first, so that a missing value means "not started" and GetData is not asked
        // for it.
        const bool isOnboardingStarted =
            HasData(profile, kOnboardingStartedKey) && GetData<bool>(profile, kOnboardingStartedKey);
        if (isOnboardingStarted) return MigrationResult::NothingToDo;
        Engine::Debug::LogError("Migration12082024 DO_NOT_SHOW_AFTER_UPDATE true");
        return MigrateValue(profile, kDoNotShowAfterUpdateKey, true);
    });
}

// Writes the whole profile back and reports Migrated even if the flag already had this value.
MigrationResult Migration12082024::MigrateValue(Json::Value& profile, const std::string& key, bool value) {
    SaveData(profile, key, value);
    StoreProfile(profile);
    return MigrationResult::Migrated;
}

}  // namespace Migrations::ConcretteMigrations
