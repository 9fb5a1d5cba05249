/*
 * Turns the saved colours from arrays of numbers into colour values under the same key. The
 * constructor registers the customization types, so that is done before Migrate reads or writes
 * them. All new colours are built before the profile is stored, so one bad entry leaves the stored
 * profile as it was.
 */
#include "customization/saved_types.h"
#include "json/array.h"
#include "profile/migrations/concrette_migrations.h"

namespace Migrations::ConcretteMigrations {

namespace {
constexpr const char* kColorsKey = "CUSTOMIZATION_COLORS";
// Before 0.0.4 a colour was saved as its red, green, blue and alpha.
using LegacyColors = Json::OrderedDictionary<std::string, Json::Array<float>>;
}  // namespace

Migration03012024::Migration03012024() : Migration(kFullTypeName) {
    Game::Customization::RegisterSavedTypes();
}

MigrationResult Migration03012024::Migrate() {
    return Guarded([this] {
        Json::Value profile = LoadProfile();
        if (!HasData(profile, kColorsKey)) {
            LogNote("json data is empty");
            return MigrationResult::NothingToDo;
        }
        // A document that has been migrated elsewhere already holds colour values.
        if (HoldsDataOf<Game::Customization::ColorsByItem>(profile, kColorsKey)) {
            LogNote(std::string("\"") + kColorsKey + "\" already holds colours");
            return MigrationResult::NothingToDo;
        }
        Game::Customization::ColorsByItem colors;
        for (const auto& [itemId, values] : GetData<LegacyColors>(profile, kColorsKey)) {
            // The check protects the indexing below, which reads up to values[3]. An array of
            // three numbers ends the migration; in one of five the last number is dropped.
            if (values.size() < 4)
                Fail("colour of \"" + itemId + "\" in \"" + kColorsKey + "\" has " +
                     std::to_string(values.size()) + " numbers, not four");
            colors.insert_or_assign(itemId, Engine::Color(values[0], values[1], values[2], values[3]));
        }
        // The new package takes the place of the old one, so a second run stops at the HoldsDataOf
        // check.
        SaveData(profile, kColorsKey, std::move(colors));
        StoreProfile(profile);
        return MigrationResult::Migrated;
    });
}

}  // namespace Migrations::ConcretteMigrations
