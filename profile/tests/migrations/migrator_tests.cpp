/*
 * Checks which migrations run for a given session and installed version, and what they leave
 * behind. Most tests seed the preferences, call Migrator::Run and then compare the profile text,
 * the applied flags and the stored version. Two tests call Migrate on a single migration instead,
 * which needs neither flags nor an installed version and shows its result value. The log serves as
 * evidence too, since some migrations can run without changing the profile.
 */
#include <algorithm>
#include <optional>

#include "migration_fixture.h"

namespace MigrationTests {
namespace {

using namespace Game::Customization;
using Migrations::Migrator;

// Counts messages equal to the whole text; one with anything added before or after it is not
// counted.
long Count(const std::vector<std::string>& messages, const std::string& message) {
    return std::count(messages.begin(), messages.end(), message);
}

// Session 1 means there is no older data to convert, so even a legacy profile is left alone to the
// last character. The flags stay unset, and it is the stored version that keeps these migrations
// from running later.
TEST_F(MigrationTest, FirstLaunchMigratesNothingAndStoresTheRunningVersion) {
    // Two numbers on purpose: the version is stored in its three-number form, 1.4.0.
    Engine::AppInfo::SetCurrent(Engine::AppInfo("1.4", "com.mooble.app"));
    SetCache(LegacyProfile());
    const std::string before = CacheText();
    Migrator::Run(1);
    EXPECT_EQ(CacheText(), before);
    EXPECT_EQ(AppliedFlags(), Flags{});
    EXPECT_EQ(prefs->GetString(Migrator::INSTALL_VERSION_KEY), "1.4.0");
}

TEST_F(MigrationTest, UpdateFromBeforeTheMigratorRunsAllFiveInOrder) {
    SetSession(3);
    SetCache(LegacyProfile());
    // No installed version is stored, yet the session is past the first. That is taken as an
    // install older than every migration, so all five run.
    Migrator::Run(3);

    const Json::Value cache = Cache();
    EXPECT_FALSE(cache.contains(""));
    // Colours: the fifth number is dropped.
    const auto colors = Read<ColorsByItem>("CUSTOMIZATION_COLORS");
    ASSERT_EQ(colors.size(), 2u);
    EXPECT_EQ(colors.begin()->first, "body_1");
    EXPECT_EQ(colors.at("body_1"), Engine::Color(0.5f, 0.25f, 1.0f, 1.0f));
    EXPECT_EQ(colors.at("lips_2"), Engine::Color(1.0f, 0.0f, 0.0f, 0.5f));
    // Unlock types for the owned items only.
    const auto unlockTypes = Read<OwnedItemsUnlockTypes>("CUSTOMIZATION_OWNED_ITEMS_UNLOCK_TYPE");
    // Two of the three listed items: hat_9 is stored as false and gets no entry.
    ASSERT_EQ(unlockTypes.size(), 2u);
    EXPECT_EQ(unlockTypes.at("body_1"), CustomizationItemUnlockType::Permanent);
    EXPECT_EQ(unlockTypes.at("lips_2"), CustomizationItemUnlockType::Permanent);
    // The look becomes the one slot, with the colours the first migration converted.
    const auto slots = Read<SavedSlots>("Slots/CustomizationSlots");
    ASSERT_EQ(slots.size(), 1u);
    EXPECT_EQ(slots[0].Id, System::Guid::Empty);
    // Holds only if the colours are converted before the slot is built, so it also checks the
    // order of the two migrations.
    EXPECT_EQ(slots[0].Colors, colors);
    EXPECT_EQ(Json::Dump(slots[0].Materials.at("lips_2").Raw()), kLegacyMaterial);
    EXPECT_EQ(*slots[0].Materials.at("eyes_1").Text(), "9c7b");
    // BODY, LIPS and BROWS_PATTERN become enum keys; the brows item is found under Brows although
    // its old key was longer.
    EXPECT_EQ(slots[0].Items, (Make<Json::OrderedDictionary<CustomizationType, std::string>>(
                                  {{CustomizationType::Body, "body_1"},
                                   {CustomizationType::Lips, "lips_2"},
                                   {CustomizationType::Brows, "brows_4"}})));
    EXPECT_TRUE(slots[0].Vfx.empty());
    EXPECT_FALSE(slots[0].used);
    EXPECT_EQ(Read<System::Guid>("Slots/ProfileId"), System::Guid::Empty);
    EXPECT_TRUE(Read<bool>(kDoNotShowAfterUpdate));
    // The sources and packages nobody migrates stay as they were.
    const Json::Value legacy = LegacyProfile();
    for (const char* key :
         {"DEMO/STARS", "CUSTOMIZATION_MATERIALS", "CUSTOMIZATION_PROFILE", "CUSTOMIZATION_OWNED_ITEMS_LIST"})
        EXPECT_EQ(cache.at(key), legacy.at(key)) << key;

    EXPECT_EQ(AppliedFlags(), (Flags{true, true, true, true, true}));
    EXPECT_EQ(Migrator::VersionString(), "1.4.0");
    const auto errors = log.Messages(Engine::LogType::Error);
    // Migration13092024 also logs its session under the name Migration12082024, as the onboarding
    // test below shows by calling it alone. One run of all five therefore gives each text twice.
    EXPECT_EQ(Count(errors, "Migration12082024 sessionNumber 3"), 2);
    EXPECT_EQ(Count(errors, "Migration12082024 DO_NOT_SHOW_AFTER_UPDATE true"), 2);
}

// Each expected row is a stretch of false followed by true: the lower the installed version, the
// earlier in the list the run begins, and everything after that point runs too. From 0.0.9 the
// first two are skipped and the last three run; from 0.0.4 only the first is skipped. At 1.4.0,
// the running version, none is left.
TEST_F(MigrationTest, InstalledVersionDecidesWhichRun) {
    struct Case {
        const char* installed;
        Flags ran;
    };
    for (const Case& c :
         {Case{"1.3.5", {false, false, false, false, true}},
          Case{"1.3.0", {false, false, false, false, true}}, Case{"0.0.9", {false, false, true, true, true}},
          Case{"0.0.4", {false, true, true, true, true}},
          Case{"1.4.0", {false, false, false, false, false}}}) {
        SCOPED_TRACE(c.installed);
        // Clears the flags set by the previous case, which would otherwise hold its migrations
        // back. It removes the session number as well, so that is set again afterwards.
        prefs->DeleteAll();
        SetSession(2);
        Migrator::SetVersionString(c.installed);
        Migrator::Run(2);
        EXPECT_EQ(AppliedFlags(), c.ran);
        EXPECT_EQ(Migrator::VersionString(), "1.4.0");
    }
}

TEST_F(MigrationTest, AppliedMigrationsNeverRunAgain) {
    // With no installed version stored, and with 0.0.1 for the restored profile, the versions
    // alone would let migrations run. The flags are what stops them in both calls.
    for (const char* key : kFlagKeys) prefs->SetInt(key, 1);
    SetSession(4);
    SetCache(LegacyProfile());
    const std::string before = CacheText();
    Migrator::Run(4);
    Migrator::RunForRestoredProfile("0.0.1");
    EXPECT_EQ(CacheText(), before);
    // Unchanged text alone could also come from a migration that ran and found nothing to do; the
    // missing log line shows that the ones writing it were not entered.
    EXPECT_FALSE(log.Contains("sessionNumber"));
    // The stored version moves on even when nothing was run.
    EXPECT_EQ(Migrator::VersionString(), "1.4.0");
}

TEST_F(MigrationTest, AbsentCacheLeavesOnlyTheOnboardingFlag) {
    SetSession(2);
    Migrator::Run(2);
    EXPECT_TRUE(log.Contains(Engine::LogType::Log,
                             "Migrations.ConcretteMigrations.Migration03012024: json data is empty"));
    // The whole document is compared, so a migration that wrote an empty package for its missing
    // source would fail here. The onboarding flag needs no source, only a session after the first.
    Json::Value expected = Json::Value::object();
    expected[kDoNotShowAfterUpdate] = Package(true);
    EXPECT_EQ(Cache(), expected);
    // Nothing there to convert is no failure.
    EXPECT_EQ(AppliedFlags(), (Flags{true, true, true, true, true}));
}

TEST_F(MigrationTest, OwnedListWithoutOwnedItemsGivesNoUnlockTypes) {
    Json::Value profile = Json::Value::object();
    profile["CUSTOMIZATION_OWNED_ITEMS_LIST"] =
        Package(Make<OwnedItems>({{"hat_9", false}, {"body_1", false}}));
    SetCache(profile);
    // The package is written even though no item qualifies, and the result is Migrated, not
    // NothingToDo.
    EXPECT_EQ(Migrations::ConcretteMigrations::Migration13032024().Migrate(),
              Migrations::MigrationResult::Migrated);
    // Compared as raw text, because reading it back would not show the exact type names. The inner
    // dictionary holds only its "$type", which is how an empty one is stored.
    EXPECT_EQ(
        Cache().at("CUSTOMIZATION_OWNED_ITEMS_UNLOCK_TYPE"),
        R"({"$type":"Services.SavingService.SavingService+SaveContainer`1[[System.Collections.Generic.)"
        R"(Dictionary`2[[System.String, mscorlib],[Game.Customization.CustomizationItemUnlockType, )"
        R"(Assembly-CSharp]], mscorlib]], Assembly-CSharp","Item":{"$type":"System.Collections.Generic.)"
        R"(Dictionary`2[[System.String, mscorlib],[Game.Customization.CustomizationItemUnlockType, )"
        R"(Assembly-CSharp]], mscorlib"}})");
}

TEST_F(MigrationTest, OnboardingFlagOnlyForEstablishedUsersWhoNeverStartedIt) {
    using Migrations::MigrationResult;
    struct Case {
        int session;
        std::optional<std::string> started;  // the text of "UserOnBoarding/IS_ONBOARDING_STARTED"
        MigrationResult result;
    };
    // The first session gets no flag; from the second on it is given unless the onboarding was
    // started. An absent or empty text counts as not started, a package of true stops the
    // migration, and a text that cannot be parsed makes it fail.
    const Case cases[] = {
        {1, std::nullopt, MigrationResult::NothingToDo},
        {2, std::nullopt, MigrationResult::Migrated},
        {2, "", MigrationResult::Migrated},
        {5, Package(false), MigrationResult::Migrated},
        {5, Package(true), MigrationResult::NothingToDo},
        {5, "{", MigrationResult::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.started.value_or("(absent)"));
        SetSession(c.session);
        Json::Value profile = Json::Value::object();
        // Leaves the key out altogether for nullopt, which keeps the absent case apart from the
        // empty text.
        if (c.started) profile["UserOnBoarding/IS_ONBOARDING_STARTED"] = *c.started;
        SetCache(profile);
        // Without this, a case could pass on the line logged by an earlier case with the same
        // session, such as the second one with session 2.
        log.Clear();
        EXPECT_EQ(Migrations::ConcretteMigrations::Migration13092024().Migrate(), c.result);
        EXPECT_TRUE(log.Contains(Engine::LogType::Error,
                                 "Migration12082024 sessionNumber " + std::to_string(c.session)));
        // The key must exist exactly when the result is Migrated, so a failed run may not leave a
        // flag behind.
        EXPECT_EQ(Cache().contains(kDoNotShowAfterUpdate), c.result == MigrationResult::Migrated);
        if (c.result == MigrationResult::Migrated) {
            EXPECT_TRUE(Read<bool>(kDoNotShowAfterUpdate));
        }
    }
}

}  // namespace
}  // namespace MigrationTests
