/*
 * Builds a save slot from the separately stored colours, materials and items of the older look.
 * Migrate gathers the three packages into one ProfileData, translating part names through a fixed
 * table, and stores it as the only saved slot, with an empty Guid as the profile id. The old
 * packages are not removed. An unknown part name ends the migration before anything is stored.
 */
#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "customization/saved_types.h"
#include "profile/migrations/concrette_migrations.h"

namespace Migrations::ConcretteMigrations {

namespace {

using Game::Customization::CustomizationType;

constexpr const char* kColorsKey = "CUSTOMIZATION_COLORS";
constexpr const char* kMaterialsKey = "CUSTOMIZATION_MATERIALS";
constexpr const char* kProfileKey = "CUSTOMIZATION_PROFILE";
constexpr const char* kProfileIdKey = "Slots/ProfileId";
constexpr const char* kSavedSlotsKey = "Slots/CustomizationSlots";

// The part names of the look before save slots. Chin never had one.
constexpr std::array<std::pair<std::string_view, CustomizationType>, 12> kPartNames{{
    {"BODY", CustomizationType::Body},
    {"EYELINES", CustomizationType::EyeLine},
    {"BROWS_PATTERN", CustomizationType::Brows},
    {"NOSE", CustomizationType::Nose},
    {"HAT", CustomizationType::Hat},
    {"TEETH", CustomizationType::Teeth},
    {"EYES", CustomizationType::Eyes},
    {"LIPS", CustomizationType::Lips},
    {"ACCESSORY", CustomizationType::Accessory},
    {"HAIR", CustomizationType::Hair},
    {"MUSTACHE", CustomizationType::Mustache},
    {"BEARD", CustomizationType::Beard},
}};

// Names must match exactly, case included: "HAT" gives Hat, while "hat" and "CHIN" give none. The
// caller decides what an unknown name means.
std::optional<CustomizationType> PartType(std::string_view partName) {
    for (const auto& [name, type] : kPartNames)
        if (name == partName) return type;
    return std::nullopt;
}

}  // namespace

Migration27032024::Migration27032024() : Migration(kFullTypeName) {
    Game::Customization::RegisterSavedTypes();
}

MigrationResult Migration27032024::Migrate() {
    return Guarded([this] {
        Json::Value profile = LoadProfile();
        if (!HasData(profile, kProfileKey)) {
            LogNote(std::string("no \"") + kProfileKey + "\", no look to migrate");
            return MigrationResult::NothingToDo;
        }
        // Slots made since must not be replaced by the old look.
        if (HasData(profile, kSavedSlotsKey)) {
            LogNote(std::string("\"") + kSavedSlotsKey + "\" is already there");
            return MigrationResult::NothingToDo;
        }
        Game::Customization::ProfileData slot;
        // Colours are read in the form that Migration03012024 writes, so that migration has to run
        // before this one.
        slot.Colors = GetData<Game::Customization::ColorsByItem>(profile, kColorsKey);
        slot.Materials = GetData<Game::Customization::MaterialsByItem>(profile, kMaterialsKey);
        using Look = Json::OrderedDictionary<std::string, std::string>;
        for (const auto& [partName, itemId] : GetData<Look>(profile, kProfileKey)) {
            const auto type = PartType(partName);
            // Leaving an unknown part out would lose its item without notice, so the whole
            // migration fails instead.
            if (!type)
                Fail("part name \"" + partName + "\" of \"" + kProfileKey + "\" has no CustomizationType");
            // Each name in the table has a type of its own, so no part can overwrite another.
            slot.Items.insert_or_assign(*type, itemId);
        }
        // The id and the slots are both set on the loaded profile and reach the preferences in the
        // single write of StoreProfile, so neither is stored without the other.
        SaveData(profile, kProfileIdKey, System::Guid::Empty);
        SaveData(profile, kSavedSlotsKey, Game::Customization::SavedSlots{std::move(slot)});
        StoreProfile(profile);
        return MigrationResult::Migrated;
    });
}

}  // namespace Migrations::ConcretteMigrations
