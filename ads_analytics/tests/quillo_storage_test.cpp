/*
 * Checks that SDK values land under prefixed keys in the shared preferences, that absent keys read
 * as zero values, that the preferences file ends up owner-only and that a typed data set survives
 * the trip through its JSON record. The first test writes on one side of the storage wrapper and
 * reads on the other, which pins both the key format and the stored types.
 */
#include <gtest/gtest.h>

#include "ads_analytics/quillo/quillo.h"
#include "ads_analytics/quillo/serializable_data_set.h"
#include "engine/exceptions.h"
#include "engine/storage/preferences.h"
#include "engine/testing/file_modes.h"
#include "engine/testing/temp_dir.h"
#include "quillo_test_support.h"
#include "testing_peers/run_until_settled.h"

namespace {

using namespace QuilloSdk::Core;

TEST(QuilloStorage, KeysLiveUnderTheSdkPrefixAndBoolsAreInts) {
    QuilloTesting::SdkWorld world;
    Utils::Storage& storage = *world.storage;
    EXPECT_EQ(Utils::Storage::GetKey("USER_PROPERTIES"), "@QUILLO_SDK/USER_PROPERTIES");
    storage.SetString("A", "x");
    EXPECT_EQ(world.preferences->GetString("@QUILLO_SDK/A"), "x");
    EXPECT_EQ(storage.GetString("absent"), "");
    EXPECT_EQ(storage.GetInt("absent"), 0);
    EXPECT_EQ(storage.GetFloat("absent"), 0.0f);
    EXPECT_FALSE(storage.GetBool("absent"));
    // A 2 written past the wrapper still reads as true, so a bool is not simply a comparison with
    // 1.
    world.preferences->SetInt("@QUILLO_SDK/TWO", 2);
    EXPECT_TRUE(storage.GetBool("TWO"));
    storage.SetBoot("FLAG", false);
    // The default of -1 tells a stored 0 from a key that was not written.
    EXPECT_EQ(world.preferences->GetInt("@QUILLO_SDK/FLAG", -1), 0);
}

TEST(QuilloStorage, TheSdkWritesIntoAnOwnerOnlyStoreWhateverTheUmask) {
    // A umask of 0 removes no permission bits, so the 0600 found at the end must come from the
    // code that creates the file.
    StorageTesting::ScopedUmask open(0);
    StorageTesting::TempDir dir;
    auto preferences = std::make_shared<Engine::Preferences>(dir / "preferences.db");
    Engine::Testing::VirtualLoop loop;
    auto quillo =
        std::make_shared<Quillo>(preferences, QuilloTesting::FixedPlatform(), "http://127.0.0.1:1/geo");
    quillo->UserProps().SetUserProperty("user_id", "a");
    auto start = quillo->Initialize("token");
    Engine::Testing::RunUntilSettled(loop, [&] { return start.IsCompleted(); });
    loop.RunFor(0.5);
    EXPECT_FALSE(preferences->GetString("@QUILLO_SDK/DP_IDS/IDFQ").empty());
    EXPECT_EQ(StorageTesting::ModeOf(dir / "preferences.db"), 0600u);
}

TEST(SerializableDataSet, ARecordReadBackHoldsTheSameEntriesInTheSameMaps) {
    SerializableDataSet set;
    set.SetInt("a", 1).SetInt("b", 2).SetBool("c", true).SetString("d", "x").SetFloat("e", 0.5f);
    Json::Value record = set.ToRecord();
    // The float was set last but stands before the bool and the string: entries are grouped by
    // type, not by order of calls.
    EXPECT_EQ(Json::Dump(record), R"({"a":1,"b":2,"e":0.5,"c":true,"d":"x"})");
    SerializableDataSet back = SerializableDataSet::FromRecord(record);
    EXPECT_EQ(back, set);
    EXPECT_EQ(back.GetInt("b"), 2);
    EXPECT_THROW(back.GetInt("c"), System::KeyNotFoundException);
    // Arrays and nulls fit none of the typed maps, so they are skipped without an error.
    EXPECT_EQ(SerializableDataSet::FromRecord(Json::Parse(R"({"list":[1],"none":null})")),
              SerializableDataSet());
}

}  // namespace
