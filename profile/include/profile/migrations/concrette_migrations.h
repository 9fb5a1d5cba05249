#pragma once
// The migrations, in the order the migrator runs them. Each one's applied-flag key is its full
// type name.
#include "profile/migrations/migration.h"

namespace Migrations::ConcretteMigrations {

// 0.0.4: "CUSTOMIZATION_COLORS" from arrays of four floats to colour values.
class Migration03012024 final : public Migration {
  public:
    static constexpr const char* kFullTypeName = "Migrations.ConcretteMigrations.Migration03012024";
    Migration03012024();
    Version TargetVersion() const override { return {0, 0, 4}; }
    MigrationResult Migrate() override;
};

// 0.0.9: an unlock type (Permanent) for every owned item.
class Migration13032024 final : public Migration {
  public:
    static constexpr const char* kFullTypeName = "Migrations.ConcretteMigrations.Migration13032024";
    Migration13032024();
    Version TargetVersion() const override { return {0, 0, 9}; }
    MigrationResult Migrate() override;
};

// 0.0.10: the single look becomes the first save slot.
class Migration27032024 final : public Migration {
  public:
    static constexpr const char* kFullTypeName = "Migrations.ConcretteMigrations.Migration27032024";
    Migration27032024();
    Version TargetVersion() const override { return {0, 0, 10}; }
    MigrationResult Migrate() override;
};

// 1.3.0: established users who never started the onboarding are not shown it after an update.
class Migration12082024 final : public Migration {
  public:
    static constexpr const char* kFullTypeName = "Migrations.ConcretteMigrations.Migration12082024";
    static constexpr const char* kSessionNumber = "APP_SESSION/NUMBER";
    Migration12082024();
    Version TargetVersion() const override { return {1, 3, 0}; }
    MigrationResult Migrate() override;

  private:
    MigrationResult MigrateValue(Json::Value& profile, const std::string& key, bool value);
};

// 1.4.0: the same as Migration12082024, again.
class Migration13092024 final : public Migration {
  public:
    static constexpr const char* kFullTypeName = "Migrations.ConcretteMigrations.Migration13092024";
    static constexpr const char* kSessionNumber = Migration12082024::kSessionNumber;
    Migration13092024();
    Version TargetVersion() const override { return {1, 4, 0}; }
    MigrationResult Migrate() override;
};

}  // namespace Migrations::ConcretteMigrations
