/*
 * Gives each migration test a fresh in-memory store, installed as the process-wide Preferences,
 * and helpers that write and read the profile kept there as one JSON text. A test puts a document
 * in with SetCache, runs a migration and looks at the result through Cache or Read, so both ways
 * pass through serialization. Each package inside the document is itself a JSON text held as a
 * string, and is therefore parsed a second time. Which migrations were applied is read from
 * separate integer preferences, not from the profile.
 */
#pragma once
// A device with an in-memory preferences store, the app at 1.4.0, and profiles made of real
// package texts.
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "customization/saved_types.h"
#include "engine/log.h"
#include "engine/storage/app_info.h"
#include "engine/storage/memory_preferences.h"
#include "json/array.h"
#include "profile/migrations/concrette_migrations.h"
#include "profile/migrations/migrator.h"
#include "profile/saving/save_container.h"

namespace MigrationTests {

using LegacyColors = Json::OrderedDictionary<std::string, Json::Array<float>>;
using Look = Json::OrderedDictionary<std::string, std::string>;

// The position of a key here is its position in Flags. The expected arrays in the tests rely on
// this order, so a new key also changes each of them.
inline constexpr std::array<const char*, 5> kFlagKeys{
    "Migrations.ConcretteMigrations.Migration03012024", "Migrations.ConcretteMigrations.Migration13032024",
    "Migrations.ConcretteMigrations.Migration27032024", "Migrations.ConcretteMigrations.Migration12082024",
    "Migrations.ConcretteMigrations.Migration13092024"};
using Flags = std::array<bool, 5>;

// Json::OrderedDictionary in the order given.
template <class Map>
Map Make(std::initializer_list<typename Map::value_type> entries) {
    Map map;
    // A key listed twice ends with its later value.
    for (const auto& [key, value] : entries) map.insert_or_assign(key, value);
    return map;
}

inline constexpr const char* kDoNotShowAfterUpdate = "UserOnBoarding/DO_NOT_SHOW_AFTER_UPDATE";
// Has no spaces, because a test compares the dumped material with this text character by
// character.
inline constexpr const char* kLegacyMaterial = R"({"$type":"Old.Material, Assembly-CSharp","name":"gold"})";

class MigrationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Comes before any call of Package, since a package whose type name is not registered
        // cannot be written.
        Game::Customization::RegisterSavedTypes();
        Engine::Preferences::SetInstance(prefs);
        Engine::AppInfo::SetCurrent(Engine::AppInfo("1.4.0", "com.mooble.app"));
    }
    void TearDown() override {
        Engine::Preferences::SetInstance(nullptr);
        Engine::AppInfo::SetCurrent(Engine::AppInfo());
    }

    template <class T>
    static std::string Package(T value) {
        return Services::SavingService::SaveContainer<T>(std::move(value)).ToPackageText();
    }

    // A device copy as release 0.0.3 left it, with a stray empty-named property.
    static Json::Value LegacyProfile() {
        Game::Customization::MaterialsByItem materials;
        materials.insert_or_assign(
            "lips_2", Game::Customization::MaterialChoice::FromValue(Json::Parse(kLegacyMaterial)));
        materials.insert_or_assign("eyes_1", Game::Customization::MaterialChoice("9c7b"));
        Game::Customization::OwnedItems owned;
        owned.insert_or_assign("body_1", true);
        // The one item not owned; it must get no unlock type.
        owned.insert_or_assign("hat_9", false);
        owned.insert_or_assign("lips_2", true);

        Json::Value profile = Json::Value::object();
        profile[""] = "stray";
        profile["DEMO/STARS"] = Package(3);
        // body_1 has five numbers, one more than a colour holds, while lips_2 has exactly four.
        profile["CUSTOMIZATION_COLORS"] = Package(Make<LegacyColors>(
            {{"body_1", {0.5f, 0.25f, 1.0f, 1.0f, 7.0f}}, {"lips_2", {1.0f, 0.0f, 0.0f, 0.5f}}}));
        profile["CUSTOMIZATION_MATERIALS"] = Package(std::move(materials));
        profile["CUSTOMIZATION_PROFILE"] =
            Package(Make<Look>({{"BODY", "body_1"}, {"LIPS", "lips_2"}, {"BROWS_PATTERN", "brows_4"}}));
        profile["CUSTOMIZATION_OWNED_ITEMS_LIST"] = Package(std::move(owned));
        return profile;
    }

    void SetCache(const Json::Value& profile) { prefs->SetString("ProfileCache", Json::Dump(profile)); }
    // The default makes an absent cache read as an empty object, so Cache has something to parse.
    std::string CacheText() const { return prefs->GetString("ProfileCache", "{}"); }
    Json::Value Cache() const { return Json::Parse(CacheText()); }
    template <class T>
    T Read(const std::string& key) const {
        // Reads the preference anew on each call. The key must be present and its text must be a
        // package of exactly this T.
        return Services::SavingService::SaveContainer<T>::Read(Cache().at(key).get<std::string>())->Item();
    }

    Flags AppliedFlags() const {
        Flags flags{};
        // Only a stored 1 counts as applied; an absent flag reads as 0.
        for (std::size_t i = 0; i < kFlagKeys.size(); ++i) flags[i] = prefs->GetInt(kFlagKeys[i], 0) == 1;
        return flags;
    }
    // Separate from the number given to Migrator::Run. A migration called directly sees only this
    // one.
    void SetSession(int number) { prefs->SetInt("APP_SESSION/NUMBER", number); }

    std::shared_ptr<Engine::MemoryPreferences> prefs = std::make_shared<Engine::MemoryPreferences>();
    Engine::LogCapture log;
};

}  // namespace MigrationTests
