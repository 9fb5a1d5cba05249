/*
 * Checks the preferences store through one contract that both the SQLite and the in-memory version
 * must meet, then the behaviour that needs a real file. The typed tests get a fresh store through
 * IPreferences and cover keys, value types and exact round trips. The PreferencesFile tests open,
 * close and reopen a database to check persistence, recovery from unreadable content, file modes
 * and a missing folder. The last test covers the shared instance, a process-wide pointer that it
 * clears again when done.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/exceptions.h"
#include "engine/log.h"
#include "engine/storage/memory_preferences.h"
#include "engine/storage/preferences.h"
#include "engine/storage/storage_exception.h"
#include "engine/testing/file_modes.h"
#include "engine/testing/temp_dir.h"

using Engine::IPreferences;
using Engine::MemoryPreferences;
using Engine::Preferences;
using namespace std::string_literals;

namespace {

// Owns the folder as well as the way to open the store, so the folder outlives the database opened
// in it.
struct SqliteStore {
    StorageTesting::TempDir dir;
    std::unique_ptr<IPreferences> Open() { return std::make_unique<Preferences>(dir / "preferences.db"); }
};

// Offers the same Open as SqliteStore, which is all the fixture template needs.
struct MemoryStore {
    std::unique_ptr<IPreferences> Open() { return std::make_unique<MemoryPreferences>(); }
};

// The order of the members matters: prefs is built from store, and is destroyed before it, so a
// database is closed while its folder still exists.
template <class Store>
class PreferencesContract : public ::testing::Test {
  protected:
    Store store;
    std::unique_ptr<IPreferences> prefs = store.Open();
};

using Stores = ::testing::Types<SqliteStore, MemoryStore>;
// Each TYPED_TEST below runs once for each store in the list.
TYPED_TEST_SUITE(PreferencesContract, Stores);

// Keys that a careless store could merge, cut or misread: one that is a prefix of another, one
// that is empty, one with outer spaces, one holding SQL text, and one with an embedded NUL that
// the s suffix preserves.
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
    // The fixture is a template, so its members are not found by bare name and need this->.
    auto& prefs = *this->prefs;
    // Each value contains its key, and all are written before any is read, so two keys sharing one
    // entry would show up as a wrong value.
    for (const auto& key : kKeys) prefs.SetString(key, "value of " + key);
    for (const auto& key : kKeys) {
        EXPECT_TRUE(prefs.HasKey(key)) << key;
        EXPECT_EQ(prefs.GetString(key), "value of " + key) << key;
    }
    // Deletion is by exact key: the two longer keys that start with this one must remain.
    prefs.DeleteKey("SETTINGS/FLAGS");
    EXPECT_FALSE(prefs.HasKey("SETTINGS/FLAGS"));
    EXPECT_TRUE(prefs.HasKey("SETTINGS/FLAGS/"));
    EXPECT_TRUE(prefs.HasKey("SETTINGS/FLAGS/VIBRATION"));
    // This would be found if "nul\0inside" had been cut at its NUL.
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
    // The stored 5 is not converted to 5.0; a read of another type gives the caller's default of
    // 1.5.
    EXPECT_EQ(prefs.GetFloat("k", 1.5f), 1.5f);
    EXPECT_EQ(prefs.GetString("k", "d"), "d");

    prefs.SetFloat("k", 0.1f);  // a write of another type replaces the value and its type
    EXPECT_EQ(prefs.GetFloat("k"), 0.1f);
    EXPECT_EQ(prefs.GetInt("k", -1), -1);
    EXPECT_EQ(prefs.GetString("k", "d"), "d");

    // Text that looks like a number stays text, so GetInt below gives -1 and not 5.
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
    // These values lose something if they pass through rounded text: 0.1f has no exact binary
    // form, and denorm_min is the smallest positive float.
    for (float value : {0.0f, -0.0f, 0.1f, -3.5e-38f, std::numeric_limits<float>::max(),
                        std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity()}) {
        prefs.SetFloat("float", value);
        float read = prefs.GetFloat("float", 42);
        EXPECT_EQ(read, value);
        // -0.0f compares equal to 0.0f, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(read), std::signbit(value));
    }
    // NaN is unequal even to itself, hence isnan. SQLite turns a NaN bound as a double into NULL,
    // so this value is easily lost, and the default of 42 would then come back.
    prefs.SetFloat("float", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(prefs.GetFloat("float", 42)));

    const std::string big(1 << 20, 'x');
    // Covers an empty text, a NUL with bytes that are not valid UTF-8, text that looks like JSON,
    // and 1048576 characters.
    for (const std::string& value : {""s, "a\0b\xff\xfe"s, "{\"$type\":\"x\"}"s, big}) {
        prefs.SetString("string", value);
        EXPECT_EQ(prefs.GetString("string", "default"), value);
    }
    prefs.SetString("empty", "");
    // An empty value still counts as present, so the default must not replace it.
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
        // The block destroys this store before the next one opens, so the values must have reached
        // the file.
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

TEST_F(PreferencesFile, EveryUnreadableFileIsMovedAsideAndLogged) {
    Engine::LogCapture log;
    for (const char* text : {"this is not a database, just text that is long enough to have a header",
                             "nor is this one, which must not replace the first copy set aside"}) {
        // The second round overwrites the working database left by the first, so the same path is
        // damaged twice in quick succession and the two copies need different names.
        std::ofstream(file) << text;
        Preferences prefs(file);
        // Opening does not fail on damaged content; it yields an empty store that takes writes at
        // once.
        EXPECT_FALSE(prefs.HasKey("x"));
        prefs.SetInt("x", 1);
        EXPECT_EQ(prefs.GetInt("x"), 1);
    }
    EXPECT_EQ(log.Messages(Engine::LogType::Error).size(), 2u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "is not a readable database"));
    std::set<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        std::string name = entry.path().filename().string();
        // Both ends of the name are tested, so the live database and any companion files with a
        // longer ending are passed over.
        if (name.starts_with("preferences.db.") && name.ends_with(".unreadable")) {
            std::ifstream aside(entry.path());
            // The first seven characters, "this is" or "nor is ", are enough to tell which text a
            // copy holds.
            kept.insert(std::string((std::istreambuf_iterator<char>(aside)), {}).substr(0, 7));
        }
    }
    EXPECT_EQ(kept, (std::set<std::string>{"this is", "nor is "}));
}

TEST_F(PreferencesFile, FilesAreTheUsersAloneEvenWithAnOpenUmask) {
    // With a umask of 0, the modes below depend entirely on what the store asks for.
    StorageTesting::ScopedUmask open(0);
    {
        Preferences prefs(file);
        prefs.SetString("ProfileCache", "{}");
        EXPECT_EQ(StorageTesting::ModeOf(file), 0600u);
        for (const char* sidecar : {"preferences.db-wal", "preferences.db-shm"}) {
            // The store is still open here. SQLite normally removes both files when the last
            // connection closes, so they have to be checked inside this block.
            ASSERT_TRUE(std::filesystem::exists(dir / sidecar)) << sidecar;
            EXPECT_EQ(StorageTesting::ModeOf(dir / sidecar), 0600u) << sidecar;
        }
    }
    // A store written before files were kept private is tightened, journal files included.
    for (const char* name : {"preferences.db", "preferences.db-wal", "preferences.db-shm"}) {
        if (std::filesystem::exists(dir / name))
            std::filesystem::permissions(dir / name, std::filesystem::perms(0644));
    }
    // Capturing starts after the first store has closed, so the warning found below belongs to the
    // reopening.
    Engine::LogCapture log;
    Preferences prefs(file);
    EXPECT_EQ(prefs.GetString("ProfileCache"), "{}");
    for (const char* name : {"preferences.db", "preferences.db-wal", "preferences.db-shm"}) {
        if (std::filesystem::exists(dir / name)) {
            EXPECT_EQ(StorageTesting::ModeOf(dir / name), 0600u) << name;
        }
    }
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "restricted it to its owner"));
}

TEST_F(PreferencesFile, MissingFolderIsAClearError) {
    try {
        // SQLite can create a database file but not the folder above it.
        Preferences prefs(dir / "no-such-folder" / "preferences.db");
        FAIL() << "opened a file in a missing folder";
    } catch (const Engine::StorageException& e) {
        // The message must contain the path, so that the user can tell which folder is missing.
        EXPECT_NE(std::string(e.what()).find("no-such-folder"), std::string::npos) << e.what();
    }
}

TEST(PreferencesInstance, IsWhatTheCompositionSet) {
    // Clears whatever an earlier test may have set, so that the unset state can be checked first.
    Preferences::SetInstance(nullptr);
    EXPECT_THROW(Preferences::Instance(), System::InvalidOperationException);
    auto prefs = std::make_shared<MemoryPreferences>();
    Preferences::SetInstance(prefs);
    // Comparing raw pointers shows that Instance hands back the same object and not a copy.
    EXPECT_EQ(Preferences::Instance().get(), prefs.get());
    Preferences::SetInstance(nullptr);
}

}  // namespace
