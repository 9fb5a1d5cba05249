/*
 * Runs the profile migrations on damaged or unusual data and checks what they leave behind. A test
 * writes a profile into the cache, sets the session number or stored version that decides which
 * migrations are due, and calls Migrator or a single migration. It then compares the cache text,
 * the five applied flags and the version string. The flags and the version are kept between runs,
 * so a test that loops over cases clears the preferences before each one.
 */
#include <functional>
#include <memory>

#include "migration_fixture.h"

namespace MigrationTests {
namespace {

using namespace Game::Customization;
using Migrations::MigrationResult;
using Migrations::Migrator;

// The index is the migration's place in Flags and kFlagKeys, so the order here must match theirs.
// Index 4 is served by the default branch, as would be any higher one: a further migration needs
// its own case.
std::unique_ptr<Migrations::Migration> MakeMigration(std::size_t index) {
    using namespace Migrations::ConcretteMigrations;
    switch (index) {
        case 0:
            return std::make_unique<Migration03012024>();
        case 1:
            return std::make_unique<Migration13032024>();
        case 2:
            return std::make_unique<Migration27032024>();
        case 3:
            return std::make_unique<Migration12082024>();
        default:
            return std::make_unique<Migration13092024>();
    }
}

// A migration that fails stores nothing, is not marked applied, does not stop the others, and
// runs again next time.
TEST_F(MigrationTest, FailedMigrationStaysDueAndStoresNothing) {
    // One damaged entry and its consequences: applied holds the flags expected after the run,
    // where false marks a migration that must fail, and logged is a piece of the exception text
    // that must name the cause.
    struct Case {
        const char* label;
        const char* key;
        std::string brokenText;
        Flags applied;
        const char* missingOutput;
        const char* logged;
    };
    // One broken entry can stop more than one migration. The bad colour fails those at 0 and 2,
    // hence {false, true, false, true, true}, while the unreadable list fails just 1 and the
    // unmapped part just 2.
    const Case cases[] = {
        {"colour of three numbers",
         "CUSTOMIZATION_COLORS",
         Package(Make<LegacyColors>({{"body_1", {1.0f, 0.0f, 0.0f}}})),
         {false, true, false, true, true},
         "Slots/CustomizationSlots",
         "has 3 numbers, not four"},
        {"unreadable owned list",
         "CUSTOMIZATION_OWNED_ITEMS_LIST",
         "not json",
         {true, false, true, true, true},
         "CUSTOMIZATION_OWNED_ITEMS_UNLOCK_TYPE",
         "CUSTOMIZATION_OWNED_ITEMS_LIST"},
        {"unmapped part",
         "CUSTOMIZATION_PROFILE",
         Package(Make<Look>({{"BODY", "body_1"}, {"CHIN", "chin_1"}})),
         {true, true, false, true, true},
         "Slots/CustomizationSlots",
         "part name \"CHIN\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Flags, version and log entries of the previous case would otherwise count for this one.
        prefs->DeleteAll();
        log.Clear();
        SetSession(2);
        Json::Value profile = LegacyProfile();
        profile[c.key] = c.brokenText;
        SetCache(profile);

        // The migrations expected to fail are first run singly, where the cache can be compared as
        // exact text. In the full run below the successful ones change it, so that comparison
        // would no longer work.
        for (std::size_t i = 0; i < c.applied.size(); ++i) {
            if (c.applied[i]) continue;
            const std::string before = CacheText();
            EXPECT_EQ(MakeMigration(i)->Migrate(), MigrationResult::Failed) << kFlagKeys[i];
            EXPECT_EQ(CacheText(), before) << kFlagKeys[i];
        }

        EXPECT_NO_THROW(Migrator::Run(2));
        EXPECT_EQ(AppliedFlags(), c.applied);
        EXPECT_EQ(Cache().at(c.key), c.brokenText);
        EXPECT_FALSE(Cache().contains(c.missingOutput));
        EXPECT_TRUE(log.Contains(Engine::LogType::Exception, c.logged));
        // The version stays at the oldest although some migrations succeeded; moving it on would
        // hide the failed ones from the next launch.
        EXPECT_EQ(Migrator::VersionString(), "0.0.0");

        // Next launch, with the data mended, the failed ones run.
        Json::Value mended = Cache();
        // Mends just the broken entry in the current cache, so what the successful migrations
        // wrote is still there for the second run.
        mended[c.key] = LegacyProfile()[c.key];
        SetCache(mended);
        Migrator::Run(3);
        EXPECT_EQ(AppliedFlags(), (Flags{true, true, true, true, true}));
        EXPECT_EQ(Read<SavedSlots>("Slots/CustomizationSlots").size(), 1u);
        EXPECT_EQ(Migrator::VersionString(), "1.4.0");
    }
}

TEST_F(MigrationTest, UnreadableCacheFailsEachMigrationCleanly) {
    // Broken syntax, and two texts that are valid JSON but not the object a profile has to be.
    for (const char* text : {"not json{", "[1,2]", "\"text\""}) {
        SCOPED_TRACE(text);
        prefs->DeleteAll();
        SetSession(2);
        prefs->SetString("ProfileCache", text);
        EXPECT_NO_THROW(Migrator::Run(2));
        EXPECT_EQ(CacheText(), text);
        EXPECT_EQ(AppliedFlags(), Flags{});
        EXPECT_EQ(Migrator::VersionString(), "0.0.0");
        EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "\"ProfileCache\""));
    }
    // An empty object is readable, so the migrations run and are marked applied even with nothing
    // to convert.
    SetCache(Json::Value::object());
    Migrator::Run(3);
    EXPECT_EQ(AppliedFlags(), (Flags{true, true, true, true, true}));
}

// An older build stored a restored profile's "AppVersion" unchanged; any text is read as a version.
TEST_F(MigrationTest, RawVersionTextNeverMakesRunThrow) {
    struct Case {
        const char* stored;
        Flags ran;
    };
    // Text after a readable version is ignored: "1.3.0 (build 77)" counts as 1.3.0, and only the
    // last migration is newer. Text without a usable version counts as the oldest, so all five
    // run.
    for (const Case& c :
         {Case{"1.3.0 (build 77)", {false, false, false, false, true}},
          Case{"garbage", {true, true, true, true, true}}, Case{"", {true, true, true, true, true}},
          Case{"99999999999.1", {true, true, true, true, true}}}) {
        SCOPED_TRACE(c.stored);
        prefs->DeleteAll();
        SetSession(2);
        prefs->SetString(Migrator::INSTALL_VERSION_KEY, c.stored);
        EXPECT_NO_THROW(Migrator::Run(2));
        EXPECT_EQ(AppliedFlags(), c.ran);
        EXPECT_EQ(prefs->GetString(Migrator::INSTALL_VERSION_KEY), "1.4.0");
    }
    // The two-part version was filled up to three parts before being read; its first number is too
    // large for a 32-bit integer.
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "\"99999999999.1.0\" is unreadable"));
    // Storing a version trims it too, dropping the leading letter and the suffix.
    Migrator::SetVersionString("v1.3.0-rc2");
    EXPECT_EQ(prefs->GetString(Migrator::INSTALL_VERSION_KEY), "1.3.0");
}

TEST_F(MigrationTest, ProfileRestoredInTheFirstSessionIsMigratedByItsOwnVersion) {
    SetSession(1);
    Migrator::Run(1);  // this device's first start
    SetCache(LegacyProfile());
    const std::string restored = CacheText();

    Migrator::Run(1);  // by the session number alone nothing would run
    EXPECT_EQ(CacheText(), restored);

    // Here the version handed in decides what is due, in place of the session number that held the
    // migrations back above.
    Migrator::RunForRestoredProfile("0.0.3");
    EXPECT_EQ(Read<SavedSlots>("Slots/CustomizationSlots").size(), 1u);
    // The colour is now read as an Engine::Color, which shows that its old form was converted.
    EXPECT_EQ(Read<ColorsByItem>("CUSTOMIZATION_COLORS").at("lips_2"), Engine::Color(1.0f, 0.0f, 0.0f, 0.5f));
    // The onboarding migrations look at this device's session: its first, so nothing to do.
    EXPECT_FALSE(Cache().contains(kDoNotShowAfterUpdate));
    EXPECT_EQ(AppliedFlags(), (Flags{true, true, true, true, true}));
    EXPECT_EQ(Migrator::VersionString(), "1.4.0");
}

TEST_F(MigrationTest, RestoredProfileOfTheRunningVersionIsLeftAlone) {
    SetSession(1);
    SetCache(LegacyProfile());
    const std::string restored = CacheText();
    // With the profile at the running version nothing is due, so even old-form data stays as it is
    // and no flag is set.
    Migrator::RunForRestoredProfile("1.4.0");
    EXPECT_EQ(CacheText(), restored);
    EXPECT_EQ(AppliedFlags(), Flags{});
}

// A profile migrated on another device, restored with an unreadable version, is read as the
// oldest: its colours and slots must survive.
TEST_F(MigrationTest, ProfileMigratedElsewhereKeepsItsColoursAndSlots) {
    SetSession(6);
    ProfileData first;
    first.Id = System::Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e");
    Json::Value profile = LegacyProfile();
    // Colours and slots are already in the new form while the rest of the profile is still old, so
    // the migrations meet their own output.
    profile["CUSTOMIZATION_COLORS"] =
        Package(Make<ColorsByItem>({{"body_1", Engine::Color(0.1f, 0.2f, 0.3f, 1.0f)}}));
    // The first slot has a fixed id and the second is empty, so a rebuilt list would differ from
    // this text.
    profile["Slots/CustomizationSlots"] = Package(SavedSlots{first, ProfileData{}});
    SetCache(profile);

    Migrator::RunForRestoredProfile("unknown");
    const Json::Value cache = Cache();
    EXPECT_EQ(cache.at("CUSTOMIZATION_COLORS"), profile.at("CUSTOMIZATION_COLORS"));
    EXPECT_EQ(cache.at("Slots/CustomizationSlots"), profile.at("Slots/CustomizationSlots"));
    // Finding its output already present counts as success for a migration: it is marked applied
    // and does not come due again.
    EXPECT_EQ(AppliedFlags(), (Flags{true, true, true, true, true}));
}

}  // namespace
}  // namespace MigrationTests
