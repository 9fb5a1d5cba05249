/*
 * Checks how a damaged file is renamed out of the way under a name that carries the time, together
 * with its companion files. AsideName builds the name, and MoveAside picks a free one, moves the
 * files and drops the oldest copies beyond a limit. The fixture pins the process-wide WallClock,
 * so the tests can spell out exact names and move time on by hand.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "engine/storage/move_aside.h"
#include "engine/testing/temp_dir.h"
#include "engine/wall_clock.h"

namespace {

using Engine::Storage::MoveAside;

// Holds a TempDir and a fixed clock for each test. The destructor resets the clock, which would
// otherwise stay pinned for later tests.
class MoveAsideFolder : public ::testing::Test {
  protected:
    MoveAsideFolder() {
        Engine::WallClock::SetForTests(
            System::DateTime(2026, 12, 27, 19, 56, 1, 0, System::DateTimeKind::Utc));
    }
    ~MoveAsideFolder() override { Engine::WallClock::Reset(); }

    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    std::set<std::string> Names() {
        // A directory is listed in no particular order, so the names go into a set before they are
        // compared.
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            names.insert(entry.path().filename().string());
        return names;
    }

    StorageTesting::TempDir dir;
    std::filesystem::path file = dir / "preferences.db";
};

TEST(AsideName, CarriesTheMomentAndSortsByIt) {
    // Adding 89 ms to 05:06:07 gives the digits 050607089. A counter of 2 appears as "-2" after
    // the Z.
    System::DateTime at(2026, 3, 4, 5, 6, 7, 0, System::DateTimeKind::Utc);
    EXPECT_EQ(Engine::Storage::AsideName("preferences.db", at.AddMilliseconds(89)),
              "preferences.db.20260304T050607089Z.unreadable");
    EXPECT_EQ(Engine::Storage::AsideName("ProfileCache", at, 2),
              "ProfileCache.20260304T050607000Z-2.unreadable");
    // Each part of the time is padded to a fixed width, so comparing names as text also orders
    // them by time.
    EXPECT_LT(Engine::Storage::AsideName("a", at), Engine::Storage::AsideName("a", at.AddSeconds(1)));
}

TEST_F(MoveAsideFolder, EveryDamagedCopyIsKeptWithItsCompanions) {
    Write("preferences.db", "first");
    Write("preferences.db-wal", "first wal");
    // No "-shm" file exists here, and a missing companion must not stop the move.
    auto first = MoveAside(file, {"-wal", "-shm"});
    Write("preferences.db", "second");  // the same millisecond
    // The clock has not moved, so the plain name is taken and the second copy must get "-2"
    // instead of overwriting the first.
    auto second = MoveAside(file, {"-wal", "-shm"});
    Engine::WallClock::Advance(System::TimeSpan::FromSeconds(2));
    Write("preferences.db", "third");
    auto third = MoveAside(file, {"-wal", "-shm"});

    EXPECT_EQ(first.filename(), "preferences.db.20261227T195601000Z.unreadable");
    EXPECT_EQ(second.filename(), "preferences.db.20261227T195601000Z-2.unreadable");
    EXPECT_EQ(third.filename(), "preferences.db.20261227T195603000Z.unreadable");
    EXPECT_EQ(Read(first), "first");
    // The += operator extends the file name itself, while / would look for an entry inside a
    // folder.
    EXPECT_EQ(Read(std::filesystem::path(first) += "-wal"), "first wal");
    EXPECT_EQ(Read(second), "second");
    EXPECT_EQ(Read(third), "third");
    EXPECT_FALSE(std::filesystem::exists(file));
    // Three databases and the one "-wal" file make four names.
    EXPECT_EQ(Names().size(), 4u);
}

TEST_F(MoveAsideFolder, OnlyTheNewestCopiesAreKeptAndOthersNamesAreLeftAlone) {
    // None of these three names is the store's own name plus a timestamp, so they must neither be
    // deleted nor count towards the limit.
    Write("preferences.db.unreadable", "from an older version");
    Write("preferences.db.notes.unreadable", "someone's");
    Write("other.db.20200101T000000000Z.unreadable", "another store's");
    // The copies are stamped at seconds 01, 02, 03 and 04. With keep at 2, the third round drops
    // 01 and the fourth drops 02, each with its "-wal" file, which leaves 03 and 04.
    for (int i = 0; i < 4; ++i) {
        Write("preferences.db", "copy " + std::to_string(i));
        Write("preferences.db-wal", "wal " + std::to_string(i));
        MoveAside(file, {"-wal"}, /*keep=*/2);
        Engine::WallClock::Advance(System::TimeSpan::FromSeconds(1));
    }
    EXPECT_EQ(Names(), (std::set<std::string>{
                           "preferences.db.unreadable",
                           "preferences.db.notes.unreadable",
                           "other.db.20200101T000000000Z.unreadable",
                           "preferences.db.20261227T195603000Z.unreadable",
                           "preferences.db.20261227T195603000Z.unreadable-wal",
                           "preferences.db.20261227T195604000Z.unreadable",
                           "preferences.db.20261227T195604000Z.unreadable-wal",
                       }));
    EXPECT_EQ(Read(dir / "preferences.db.20261227T195604000Z.unreadable"), "copy 3");
}

}  // namespace
