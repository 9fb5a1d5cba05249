/*
 * Gives each item marked as owned the unlock type Permanent, in a package separate from the
 * owned-items list. The list itself is only read.
 */
#include "customization/saved_types.h"
#include "profile/migrations/concrette_migrations.h"

namespace Migrations::ConcretteMigrations {

namespace {
constexpr const char* kOwnedItemsKey = "CUSTOMIZATION_OWNED_ITEMS_LIST";
constexpr const char* kUnlockTypesKey = "CUSTOMIZATION_OWNED_ITEMS_UNLOCK_TYPE";
}  // namespace

Migration13032024::Migration13032024() : Migration(kFullTypeName) {
    Game::Customization::RegisterSavedTypes();
}

MigrationResult Migration13032024::Migrate() {
    return Guarded([this] {
        Json::Value profile = LoadProfile();
        if (!HasData(profile, kOwnedItemsKey)) {
            LogNote(std::string("no \"") + kOwnedItemsKey + "\", no owned items to migrate");
            return MigrationResult::NothingToDo;
        }
        // Built from the list alone, without merging in unlock types stored earlier. A list with a
        // = true and b = false gives a single entry, a = Permanent; a list with no owned items
        // still stores an empty package.
        Game::Customization::OwnedItemsUnlockTypes unlockTypes;
        for (const auto& [itemId, owned] : GetData<Game::Customization::OwnedItems>(profile, kOwnedItemsKey))
            if (owned)
                unlockTypes.insert_or_assign(itemId,
                                             Game::Customization::CustomizationItemUnlockType::Permanent);
        SaveData(profile, kUnlockTypesKey, std::move(unlockTypes));
        StoreProfile(profile);
        return MigrationResult::Migrated;
    });
}

}  // namespace Migrations::ConcretteMigrations
