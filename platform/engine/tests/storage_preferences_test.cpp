#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/exceptions.h"
#include "engine/log.h"
#include "engine/storage/memory_preferences.h"
#include "engine/storage/preferences.h"
#include "engine/storage/storage_exception.h"
#include "engine/testing/temp_dir.h"

using Engine::IPreferences;
using Engine::MemoryPreferences;
using Engine::Preferences;
using namespace std::string_literals;

namespace {

struct SqliteStore {
    StorageTesting::TempDir dir;
    std::unique_ptr<IPreferences> Open() { return std::make_unique<Preferences>(dir / "preferences.db"); }
};

struct MemoryStore {
    std::unique_ptr<IPreferences> Open() { return std::make_unique<MemoryPreferences>(); }
};

template <class Store>
class PreferencesContract : public ::testing::Test {
  protected:
    Store store;
    std::unique_ptr<IPreferences> prefs = store.Open();
};

using Stores = ::testing::Types<SqliteStore, MemoryStore>;
TYPED_TEST_SUITE(PreferencesContract, Stores);

const std::vector<std::string> kKeys{
    "plain",
    "SETTINGS/FLAGS/VIBRATION",
    "user@example.com",
    "a=b=c",
    "v1.2.3",
    "Ünïcødé/ключ/鍵/🐾",
    "",
    " spaced key ",
    "x'); DROP TABLE preferences; --",
    "nul\0inside"s,
    "SETTINGS/FLAGS",
    "SETTINGS/FLAGS/",
};

TYPED_TEST(PreferencesContract, KeysAreKeptApartWhateverTheirCharacters) {
    auto& prefs = *this->prefs;
    for (const auto& key : kKeys) prefs.SetString(key, "value of " + key);
    for (const auto& key : kKeys) {
        EXPECT_TRUE(prefs.HasKey(key)) << key;
        EXPECT_EQ(prefs.GetString(key), "value of " + key) << key;
    }
    prefs.DeleteKey("SETTINGS/FLAGS");
    EXPECT_FALSE(prefs.HasKey("SETTINGS/FLAGS"));
    EXPECT_TRUE(prefs.HasKey("SETTINGS/FLAGS/"));
    EXPECT_TRUE(prefs.HasKey("SETTINGS/FLAGS/VIBRATION"));
    EXPECT_FALSE(prefs.HasKey("nul"));
    prefs.DeleteAll();
    for (const auto& key : kKeys) EXPECT_FALSE(prefs.HasKey(key)) << key;
}

TYPED_TEST(PreferencesContract, ReadsGiveTheStoredTypeOrTheDefault) {
    auto& prefs = *this->prefs;
    EXPECT_EQ(prefs.GetString("absent", "d"), "d");
    EXPECT_EQ(prefs.GetInt("absent", 7), 7);
    EXPECT_EQ(prefs.GetFloat("absent", 2.5f), 2.5f);
    EXPECT_EQ(prefs.GetString("absent"), "");
    EXPECT_EQ(prefs.GetInt("absent"), 0);

    prefs.SetInt("k", 5);
    EXPECT_EQ(prefs.GetInt("k", 1), 5);
    EXPECT_EQ(prefs.GetFloat("k", 1.5f), 1.5f);
    EXPECT_EQ(prefs.GetString("k", "d"), "d");

    prefs.SetFloat("k", 0.1f);  // a write of another type replaces the value and its type
    EXPECT_EQ(prefs.GetFloat("k"), 0.1f);
    EXPECT_EQ(prefs.GetInt("k", -1), -1);
    EXPECT_EQ(prefs.GetString("k", "d"), "d");

    prefs.SetString("k", "5");
    EXPECT_EQ(prefs.GetString("k"), "5");
    EXPECT_EQ(prefs.GetInt("k", -1), -1);
    EXPECT_EQ(prefs.GetFloat("k", -1), -1);
    EXPECT_TRUE(prefs.HasKey("k"));
}

TYPED_TEST(PreferencesContract, ValuesRoundTripExactly) {
    auto& prefs = *this->prefs;
    for (int value : {0, 1, -1, INT_MAX, INT_MIN}) {
        prefs.SetInt("int", value);
        EXPECT_EQ(prefs.GetInt("int"), value);
    }
    for (float value : {0.0f, -0.0f, 0.1f, -3.5e-38f, std::numeric_limits<float>::max(),
                        std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity()}) {
        prefs.SetFloat("float", value);
        float read = prefs.GetFloat("float", 42);
        EXPECT_EQ(read, value);
        EXPECT_EQ(std::signbit(read), std::signbit(value));
    }
    prefs.SetFloat("float", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(prefs.GetFloat("float", 42)));

    const std::string big(1 << 20, 'x');
    for (const std::string& value : {""s, "a\0b\xff\xfe"s, "{\"$type\":\"x\"}"s, big}) {
        prefs.SetString("string", value);
        EXPECT_EQ(prefs.GetString("string", "default"), value);
    }
    prefs.SetString("empty", "");
    EXPECT_TRUE(prefs.HasKey("empty"));
    EXPECT_EQ(prefs.GetString("empty", "default"), "");
}

class PreferencesFile : public ::testing::Test {
  protected:
    StorageTesting::TempDir dir;
    std::filesystem::path file = dir / "preferences.db";
};

TEST_F(PreferencesFile, ValuesSurviveReopening) {
    {
        Preferences prefs(file);
        prefs.SetString("ProfileCache", "{\"AppVersion\":\"0.1.0\"}");
        prefs.SetInt("SESSION/COUNT", 3);
        prefs.SetFloat("VOLUME", 0.75f);
        prefs.SetInt("gone", 1);
        prefs.DeleteKey("gone");
    }
    Preferences prefs(file);
    EXPECT_EQ(prefs.GetString("ProfileCache"), "{\"AppVersion\":\"0.1.0\"}");
    EXPECT_EQ(prefs.GetInt("SESSION/COUNT"), 3);
    EXPECT_EQ(prefs.GetFloat("VOLUME"), 0.75f);
    EXPECT_FALSE(prefs.HasKey("gone"));
}

TEST_F(PreferencesFile, UnreadableFileIsMovedAsideAndLogged) {
    std::ofstream(file) << "this is not a database, just text that is long enough to have a header";
    Engine::LogCapture log;
    Preferences prefs(file);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "is not a readable database"));
    EXPECT_FALSE(prefs.HasKey("x"));
    prefs.SetInt("x", 1);
    EXPECT_EQ(prefs.GetInt("x"), 1);
    std::ifstream aside(dir / "preferences.db.unreadable");
    std::string kept((std::istreambuf_iterator<char>(aside)), {});
    EXPECT_EQ(kept.substr(0, 12), "this is not ");
}

TEST_F(PreferencesFile, MissingFolderIsAClearError) {
    try {
        Preferences prefs(dir / "no-such-folder" / "preferences.db");
        FAIL() << "opened a file in a missing folder";
    } catch (const Engine::StorageException& e) {
        EXPECT_NE(std::string(e.what()).find("no-such-folder"), std::string::npos) << e.what();
    }
}

TEST(PreferencesInstance, IsWhatTheCompositionSet) {
    Preferences::SetInstance(nullptr);
    EXPECT_THROW(Preferences::Instance(), System::InvalidOperationException);
    auto prefs = std::make_shared<MemoryPreferences>();
    Preferences::SetInstance(prefs);
    EXPECT_EQ(Preferences::Instance().get(), prefs.get());
    Preferences::SetInstance(nullptr);
}

}  // namespace
