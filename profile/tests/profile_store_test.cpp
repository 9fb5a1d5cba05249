// Save packages in the profile document and its device copy "ProfileCache".
#include <gmock/gmock.h>

#include <map>
#include <string>
#include <vector>

#include "engine/storage/preferences.h"
#include "engine/testing/temp_dir.h"
#include "json/type_names.h"
#include "store_test_support.h"
#include "testing_peers/loopback_http_server.h"

namespace ProfileTest {
namespace {

using Engine::Testing::HttpReply;
using ::testing::ElementsAre;

// A value type that no registry knows: writing its package fails.
struct Unsaved {
    int value = 0;
};

// Spelled out by hand instead of taken from SaveContainer, so a change of the stored format shows
// up in the tests that compare with it.
std::string IntPackage(int value) {
    return "{\"$type\":\"Services.SavingService.SavingService+SaveContainer`1[[System.Int32, mscorlib]], "
           "Assembly-CSharp\",\"Item\":" +
           std::to_string(value) + "}";
}

// Gives the names in document order, which the ElementsAre checks depend on.
std::vector<std::string> Keys(const Json::Value& document) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : document.items()) keys.push_back(key);
    return keys;
}

// Runs the profile store against a local HTTP server with fixed answers. Three places hold a
// package's value: the container handed out by Saving, the profile document in UserData, and the
// device copy in the preferences. The tests mostly check when a value moves from one to the next.
class ProfileStoreTest : public StoreWorld {
  protected:
    ProfileStoreTest() {
        // Both routes lie under the base address set below and are in place before it is handed
        // over, so the first request finds an answer.
        backend.Route("/api/v1/Users/register", HttpReply::Text(200, "0123456789abcdef0123456789abcdef"));
        backend.Route("/api/v1/Users/data", HttpReply::Text(200, "{\"userId\":\"1\"}", "application/json"));
        SetBackendUrl(backend.Url("/api/v1/Users"));
    }

    // Call it before the start, because that is when the store takes over the stored values.
    void StoreDeviceCopy(const Json::Value& profile) {
        preferences->SetString("ProfileCache", Json::Dump(profile));
    }

    // Save gives a task that has to be driven to its end, unlike SaveLocally, which has written
    // the device copy when it returns.
    void SaveNow() { Await(Store()->Save()); }

    Engine::Testing::LoopbackHttpServer backend;
};

TEST_F(ProfileStoreTest, TheWorkedExampleDeviceCopyByteForByteAndReadBack) {
    // The profile's own part of the start, without the account's package.
    Store()->Initialize();
    Saving().GetPackage<int>("DEMO/STARS", 0)->SetItem(3);
    Store()->SaveLocally();

    // The exact text fixes the order of the properties and the escaping: the package is a string
    // inside the document, so each of its quotes carries a backslash. It also needs the clock of
    // the test world to stand still.
    EXPECT_EQ(
        DeviceCopy(),
        R"({"AppVersion":"1.4.0","UpdateTime":"2024-09-13T15:04:05.1234567+03:00","DEMO/STARS":"{\"$type\":)"
        R"(\"Services.SavingService.SavingService+SaveContainer`1[[System.Int32, mscorlib]], Assembly-CSharp\",)"
        R"(\"Item\":3}"})");

    // Stopping and initializing again makes the store read its own text; 42 would show that the
    // package was not found.
    kernel->Stop();
    Store()->Initialize();
    EXPECT_EQ(Saving().GetPackage<int>("DEMO/STARS", 42)->Item(), 3);
}

TEST_F(ProfileStoreTest, FirstRunStartsEmptyAndTheFirstSaveWritesVersionTimeAndEveryPackage) {
    Start();
    // Starting alone writes no device copy; the first one comes with the first save.
    EXPECT_FALSE(preferences->HasKey("ProfileCache"));
    EXPECT_EQ(Saving().GetPackage<int>("ASSISTANT/FREE_TOKENS", 5)->Item(), 5);
    EXPECT_EQ(Saving().GetPackage<std::string>("Slots/ProfileId", "none")->Item(), "none");

    SaveNow();
    // Version and time come first, then the packages in the order they were asked for.
    // Auth/ShowScreen leads them because the start itself asks for it. Packages that still have
    // their initial value are written too.
    EXPECT_THAT(Keys(DeviceProfile()), ElementsAre("AppVersion", "UpdateTime", "Auth/ShowScreen",
                                                   "ASSISTANT/FREE_TOKENS", "Slots/ProfileId"));
    EXPECT_EQ(DeviceProfile()["ASSISTANT/FREE_TOKENS"], IntPackage(5));
}

TEST_F(ProfileStoreTest, OneKeyOneContainerAndAnotherValueTypeGetsNone) {
    Start();
    auto first = Saving().GetPackage<int>("TOKENS/COUNT", 1);
    auto second = Saving().GetPackage<int>("TOKENS/COUNT", 99);
    ASSERT_EQ(first, second);
    first->SetItem(7);
    EXPECT_EQ(second->Item(), 7);

    // A request with the wrong type gives null, while a reset with the wrong type throws, so
    // callers must handle the two differently.
    EXPECT_EQ(Saving().GetPackage<std::string>("TOKENS/COUNT", "x"), nullptr);
    EXPECT_EQ(Saving().GetPackage<int>("TOKENS/COUNT", 0)->Item(), 7) << "the failed request changed nothing";
    EXPECT_THROW(Saving().ResetPackage<std::string>("TOKENS/COUNT", "x"), System::InvalidOperationException);
}

TEST_F(ProfileStoreTest, EverySaveWritesUntouchedPackagesAndCarriesUnaskedOnesThrough) {
    StoreDeviceCopy(
        {{"AppVersion", "1.3.0"}, {"OLD/UNASKED", "kept as it is"}, {"DEMO/STARS", IntPackage(2)}});
    Start();
    Saving().GetPackage<int>("DEMO/STARS", 0);      // asked for, never changed
    Saving().GetPackage<int>("NEW/NEVER_SET", 11);  // new, never changed
    SaveNow();

    auto profile = DeviceProfile();
    EXPECT_EQ(profile["AppVersion"], "1.4.0");
    EXPECT_EQ(profile["OLD/UNASKED"], "kept as it is");
    EXPECT_EQ(profile["DEMO/STARS"], IntPackage(2));
    EXPECT_EQ(profile["NEW/NEVER_SET"], IntPackage(11));
    // Properties already in the loaded copy keep their places, so AppVersion is updated where it
    // stood. UpdateTime was missing from that copy and is added behind the old ones, followed by
    // the new packages.
    EXPECT_THAT(Keys(profile), ElementsAre("AppVersion", "OLD/UNASKED", "DEMO/STARS", "UpdateTime",
                                           "Auth/ShowScreen", "NEW/NEVER_SET"));
}

TEST_F(ProfileStoreTest, ThePackageUnderTheEmptyKeyIsHandedOutButNeverWritten) {
    Start();
    auto container = Saving().GetPackage<int>("", 4);
    ASSERT_NE(container, nullptr);
    // The reset reaches the container handed out before, so the empty key is shared like any other
    // and is left out only when writing.
    Saving().ResetPackage<int>("", 6);
    EXPECT_EQ(container->Item(), 6);
    SaveNow();
    EXPECT_FALSE(DeviceProfile().contains(""));
}

TEST_F(ProfileStoreTest,
       ResetPackageWritesAnUncachedPackageIntoTheProfileAtOnceAndTheDeviceCopyAtTheNextSave) {
    StoreDeviceCopy({{"DEMO/STARS", IntPackage(2)}});
    Start();
    // No container exists yet for the key, so the reset writes the new value into the document
    // itself. The device copy still has 2 until a save.
    auto reset = Saving().ResetPackage<int>("DEMO/STARS", 9);
    EXPECT_EQ(Store()->UserData()["DEMO/STARS"], IntPackage(9));
    EXPECT_EQ(DeviceProfile()["DEMO/STARS"], IntPackage(2));

    // Now there is a container, and the reset only changes its item: it holds 10 while the
    // document still says 9.
    auto cached = Saving().ResetPackage<int>("DEMO/STARS", 10);
    EXPECT_EQ(cached, reset);
    EXPECT_EQ(Store()->UserData()["DEMO/STARS"], IntPackage(9)) << "a cached package waits for the save";
    SaveNow();
    EXPECT_EQ(DeviceProfile()["DEMO/STARS"], IntPackage(10));
}

TEST_F(ProfileStoreTest, ReloadProfileChangesOnlyTheContainersWhoseKeysTheDocumentHolds) {
    Start();
    auto stars = Saving().GetPackage<int>("DEMO/STARS", 1);
    auto coins = Saving().GetPackage<int>("DEMO/COINS", 2);
    auto name = Saving().GetPackage<std::string>("DEMO/NAME", "Mooble");
    // Covers a matching package, one of another type and one nobody asked for. DEMO/COINS is left
    // out on purpose.
    Json::Value remote = {
        {"DEMO/STARS", IntPackage(30)}, {"DEMO/NAME", IntPackage(5)}, {"DEMO/OTHER", IntPackage(1)}};

    // GetResult would pass on a failure, so the refused DEMO/NAME evidently does not fail the
    // whole reload.
    Store()->ReloadProfile(remote).GetResult();
    EXPECT_EQ(stars->Item(), 30);
    // A key missing from the document leaves its container alone; it does not go back to an
    // initial value.
    EXPECT_EQ(coins->Item(), 2);
    EXPECT_EQ(name->Item(), "Mooble") << "a package of another type is refused";
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "DEMO/NAME"));
}

TEST_F(ProfileStoreTest, AFailingPackageIsLoggedAndKeepsItsStoredTextWhileTheOthersAreSaved) {
    StoreDeviceCopy({{"BAD/PACKAGE", IntPackage(1)}, {"DEMO/STARS", IntPackage(2)}});
    Start();
    // The stored int package cannot be read as this type, so the container starts from 3. Writing
    // it then fails in the save, and the text with 1 must remain.
    Saving().GetPackage<Unsaved>("BAD/PACKAGE", Unsaved{3});
    Saving().GetPackage<int>("DEMO/STARS", 0)->SetItem(8);
    SaveNow();

    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "[Save] Exception while saving BAD/PACKAGE"));
    EXPECT_EQ(DeviceProfile()["BAD/PACKAGE"], IntPackage(1));
    EXPECT_EQ(DeviceProfile()["DEMO/STARS"], IntPackage(8));
}

TEST_F(ProfileStoreTest, AnUnreadablePackageStartsFromTheInitialValueAndIsLogged) {
    // The three fail at different depths: a value that is no string, a string that is no JSON, and
    // JSON whose type is not the expected container.
    const std::map<std::string, Json::Value> stored = {
        {"NOT/TEXT", Json::Value(12)},
        {"NOT/JSON", Json::Value("{\"$type\":")},
        {"WRONG/TYPE", Json::Value("{\"$type\":\"System.String, mscorlib\",\"Item\":\"x\"}")},
    };
    Json::Value profile = Json::Value::object();
    for (const auto& [key, value] : stored) profile[key] = value;
    StoreDeviceCopy(profile);
    Start();
    for (const auto& [key, value] : stored) {
        SCOPED_TRACE(key);
        // The caller gets a usable container with 77 here, whereas the device-only saving service
        // answers null for a text it cannot read.
        EXPECT_EQ(Saving().GetPackage<int>(key, 77)->Item(), 77);
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, key));
    }
}

TEST_F(ProfileStoreTest, ADeviceCopyThatIsNoObjectIsKeptAsideAndTheStoreStartsEmpty) {
    // Mixes broken JSON with valid JSON that is no object. All six differ, so the final check can
    // tell which ones were kept.
    const std::vector<std::string> unreadable = {"[1,2]",    "{\"AppVersion\":", "\"text\"",
                                                 "{\"a\":[", "\"one\"",          "\"two\""};
    for (const auto& text : unreadable) {
        SCOPED_TRACE(text);
        // Otherwise the message from the previous text would satisfy the check below.
        log.Clear();
        preferences->SetString("ProfileCache", text);
        Start();
        EXPECT_EQ(Saving().GetPackage<int>("DEMO/STARS", 4)->Item(), 4);
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, "ProfileCache.unreadable."));
        // The unreadable text is replaced by a proper document, so from here on its only copy is
        // the one set aside.
        Store()->SaveLocally();
        EXPECT_EQ(DeviceProfile()["DEMO/STARS"], IntPackage(4));
        // The next pass has to start the store anew to make it read the next text.
        kernel->Stop();
    }
    // Each is kept under a key of its own: the first, and the newest up to the bound.
    std::vector<std::string> kept;
    for (const auto& key : Json::Parse(preferences->GetString("ProfileCache.unreadable.keys"))) {
        EXPECT_EQ(key.get<std::string>().rfind("ProfileCache.unreadable.2024-09-13T", 0), 0u);
        kept.push_back(preferences->GetString(key.get<std::string>()));
    }
    // Four of the six remain, in the order they were set aside: the first one and the last three.
    // The second and third were dropped to stay within the bound.
    EXPECT_THAT(kept, ElementsAre(unreadable[0], unreadable[3], unreadable[4], unreadable[5]));
    EXPECT_FALSE(preferences->HasKey("ProfileCache.unreadable"));
}

TEST_F(ProfileStoreTest, AProfileBeyondTheDeviceCopysLimitIsRefusedAndThePreviousCopyReadsBack) {
    Start();
    auto big = Saving().GetPackage<std::string>("DEMO/BIG", "small");

    // Just within the limit: written and read back whole.
    const std::size_t limit = BackendService::DeviceCopyLimits.MaxTextSize;
    // The 1024 characters left over make room for the rest of the document: the version, the time,
    // the package's own type text and the other packages.
    big->SetItem(std::string(limit - 1024, 'x'));
    SaveNow();
    kernel->Stop();
    Start();
    EXPECT_EQ(Saving().GetPackage<std::string>("DEMO/BIG", "")->Item().size(), limit - 1024);

    // Asked for again after the restart, so that the change goes to the container the running
    // store will save.
    big = Saving().GetPackage<std::string>("DEMO/BIG", "");
    big->SetItem("small");
    SaveNow();
    const std::string kept = DeviceCopy();
    // The item alone is as long as the limit, so the text around it takes the document over.
    big->SetItem(std::string(limit, 'x'));
    // The task is kept and settled by hand, so that its status and its exception can both be
    // checked.
    auto save = Store()->Save();
    Settle([&] { return save.IsCompleted(); });
    EXPECT_EQ(save.Status(), Async::TaskStatus::Faulted);
    EXPECT_THROW(save.GetResult(), System::InvalidOperationException);
    EXPECT_EQ(DeviceCopy(), kept) << "the previous copy stays";
    // Only the last request is looked at: either nothing was sent, or what was sent last is
    // smaller than the limit.
    EXPECT_TRUE(backend.Requests().empty() || backend.Requests().back().body.size() < limit)
        << "nothing beyond the limit is uploaded";
    kernel->Stop();
    Start();
    EXPECT_EQ(Saving().GetPackage<std::string>("DEMO/BIG", "")->Item(), "small");
}

TEST_F(ProfileStoreTest, APackageAskedForBeforeTheStartTakesTheStoredValueAndIsNotOverwritten) {
    StoreDeviceCopy({{"DEMO/STARS", IntPackage(5)}});
    auto early = Saving().GetPackage<int>("DEMO/STARS", 0);
    // Nothing has been loaded yet, so the initial value is all there is.
    EXPECT_EQ(early->Item(), 0);
    Start();
    // The start fills the container already handed out instead of making a new one, so early
    // callers do not hold a stale object.
    EXPECT_EQ(early->Item(), 5);
    EXPECT_EQ(Saving().GetPackage<int>("DEMO/STARS", 0), early);
    SaveNow();
    // Had the early 0 counted as a change, the save would have replaced the stored 5 with it.
    EXPECT_EQ(DeviceProfile()["DEMO/STARS"], IntPackage(5));
}

TEST_F(ProfileStoreTest, AResetBeforeTheStartSticks) {
    // The reset finds no container in the first pass and an existing one in the second; both ways
    // must win over the stored 5.
    for (const bool askedFirst : {false, true}) {
        SCOPED_TRACE(askedFirst ? "asked for, then reset" : "reset only");
        StoreDeviceCopy({{"DEMO/STARS", IntPackage(5)}, {"DEMO/COINS", IntPackage(6)}});
        if (askedFirst) Saving().GetPackage<int>("DEMO/STARS", 0);
        auto reset = Saving().ResetPackage<int>("DEMO/STARS", 9);
        auto early = Saving().GetPackage<int>("DEMO/COINS", 0);
        Start();
        // A reset is a decision and a request is not: at the start, 9 stays, while the container
        // of DEMO/COINS is filled from the stored 6.
        EXPECT_EQ(reset->Item(), 9);
        EXPECT_EQ(early->Item(), 6) << "a package only asked for still takes the stored value";
        EXPECT_EQ(Store()->UserData()["DEMO/STARS"], IntPackage(9));
        SaveNow();
        EXPECT_EQ(DeviceProfile()["DEMO/STARS"], IntPackage(9));
        // The next pass makes its requests before a start again, which needs the store stopped.
        kernel->Stop();
    }
}

TEST_F(ProfileStoreTest, EverySaveReachesThePreferencesFileOnDisk) {
    StorageTesting::TempDir folder;
    auto onDisk = std::make_shared<Engine::Preferences>(folder / "preferences.db");
    // Has to come before Start, so that the store loads from and saves to the file.
    Engine::Preferences::SetInstance(onDisk);
    Start();
    auto stars = Saving().GetPackage<int>("DEMO/STARS", 0);
    // Two rounds show that each save is committed, not just the first one.
    for (int value : {1, 2}) {
        stars->SetItem(value);
        // The check follows at once, so the save on losing focus must have reached the disk when
        // this returns.
        LoseFocus();
        // Another connection sees what this one committed.
        Engine::Preferences reader(folder / "preferences.db");
        EXPECT_EQ(Json::Parse(reader.GetString("ProfileCache"))["DEMO/STARS"], IntPackage(value));
    }
    kernel->Stop();
    // Puts the fixture's store back once nothing uses the file any more. Locals are destroyed in
    // reverse order, so onDisk goes before the folder that holds its file.
    Engine::Preferences::SetInstance(preferences);
}

TEST_F(ProfileStoreTest, OnBeforeSaveRunsBeforeAnyPackageIsWritten) {
    Start();
    auto stars = Saving().GetPackage<int>("DEMO/STARS", 0);
    // Kept in a variable because RemoveListener below needs the same delegate that was added.
    Engine::Delegate<void()> copyIn([stars] { stars->SetItem(21); });
    Saving().OnBeforeSave().AddListener(copyIn);
    // The listener sets 21 during this call. Had the packages been written first, the device copy
    // would hold 0.
    Store()->SaveLocally();
    EXPECT_EQ(DeviceProfile()["DEMO/STARS"], IntPackage(21));
    Saving().OnBeforeSave().RemoveListener(copyIn);
}

}  // namespace
}  // namespace ProfileTest
