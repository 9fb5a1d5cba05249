/*
 * Checks how AppPaths chooses the data and config folders, which file names it accepts inside
 * them, and how it creates the data folder. Resolution runs on literal arguments and a
 * FixedEnvironment, so the variables of the machine running the tests do not decide the result.
 * The later tests work on real directories under a TempDir and compare permission bits. Bad
 * options, names and folders must raise ArgumentException, while a data path occupied by something
 * other than a folder must raise StorageException.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/exceptions.h"
#include "engine/log.h"
#include "engine/storage/app_paths.h"
#include "engine/storage/file_name.h"
#include "engine/storage/storage_exception.h"
#include "engine/testing/file_modes.h"
#include "engine/testing/temp_dir.h"

using Engine::AppPaths;
using Engine::FixedEnvironment;

namespace {

// One row of the table: args and env are the input to Resolve, data and config the exact folders
// expected back. The name serves to label a failure.
struct FolderCase {
    const char* name;
    std::vector<std::string> args;
    std::map<std::string, std::string, std::less<>> env;
    std::string data;
    std::string config;
};

TEST(AppPaths, FoldersFollowArgumentsThenXdgThenHome) {
    // A relative --data-dir must come back absolute, based on the working directory, so that
    // expectation has to be built at run time.
    const std::string cwd = std::filesystem::current_path().string();
    const FolderCase cases[] = {
        {"home only",
         {},
         {{"HOME", "/home/kid"}},
         "/home/kid/.local/share/mooble",
         "/home/kid/.config/mooble"},
        {"xdg",
         {},
         {{"HOME", "/home/kid"}, {"XDG_DATA_HOME", "/xdg/data"}, {"XDG_CONFIG_HOME", "/xdg/cfg"}},
         "/xdg/data/mooble",
         "/xdg/cfg/mooble"},
        {"relative xdg ignored",
         {},
         {{"HOME", "/h"}, {"XDG_DATA_HOME", "rel"}, {"XDG_CONFIG_HOME", ""}},
         "/h/.local/share/mooble",
         "/h/.config/mooble"},
        {"arguments",
         {"--headless", "--data-dir", "/d", "--config-dir=/c/"},
         {{"XDG_DATA_HOME", "/x"}},
         "/d",
         "/c"},
        {"relative argument",
         {"--data-dir=run/data"},
         {{"HOME", "/h"}},
         cwd + "/run/data",
         "/h/.config/mooble"},
        {"last argument wins",
         {"--data-dir", "/a", "--data-dir", "/b"},
         {{"HOME", "/h"}},
         "/b",
         "/h/.config/mooble"},
    };
    // In the "arguments" row --data-dir beats XDG_DATA_HOME, "/c/" loses its trailing slash, and
    // HOME may be missing because both folders are given.
    for (const auto& c : cases) {
        AppPaths paths = AppPaths::Resolve(c.args, FixedEnvironment(c.env));
        EXPECT_EQ(paths.DataFolder(), c.data) << c.name;
        EXPECT_EQ(paths.ConfigFolder(), c.config) << c.name;
    }
}

TEST(AppPaths, OptionWithoutFolderIsRejected) {
    // HOME is set in each case, so the exception can be blamed on the option's missing or empty
    // value and not on a lack of folders to fall back on.
    for (std::vector<std::string> args :
         {std::vector<std::string>{"--data-dir"}, {"--data-dir="}, {"--config-dir", ""}}) {
        EXPECT_THROW(AppPaths::Resolve(args, FixedEnvironment({{"HOME", "/h"}})), System::ArgumentException)
            << args[0];
    }
}

TEST(AppPaths, FilesAreOnlyPlainNamesInsideTheFolder) {
    AppPaths paths("/data/mooble", "/config/mooble");
    EXPECT_EQ(paths.DataFile("mooble_prettle_01-02-2025_10-30.mp4"),
              "/data/mooble/mooble_prettle_01-02-2025_10-30.mp4");
    EXPECT_EQ(paths.SettingsFile(), "/config/mooble/settings.json");
    // Three dots are an ordinary file name; just "." and ".." have a meaning to the file system.
    EXPECT_EQ(paths.DataFile("..."), "/data/mooble/...");
    using namespace std::string_literals;
    // The s suffix keeps the NUL inside "x\0y", which a plain literal would cut to the valid name
    // "x". The last name has 256 bytes, one more than the usual Linux limit of 255.
    for (const std::string& bad :
         {""s, "."s, ".."s, "../x"s, "a/b"s, "/etc/passwd"s, "x\0y"s, std::string(256, 'a')}) {
        EXPECT_FALSE(Engine::Storage::IsSafeFileName(bad)) << bad;
        EXPECT_THROW(paths.DataFile(bad), System::ArgumentException) << bad;
        EXPECT_THROW(paths.ConfigFile(bad), System::ArgumentException) << bad;
    }
    EXPECT_THROW(AppPaths("relative", "/c"), System::ArgumentException);
}

TEST(AppPaths, DataFolderIsTheUsersAloneWhetherNewOrFoundOpen) {
    // A umask of 0 removes no bits, so the 0700 seen below must come from CreateDataFolder itself.
    StorageTesting::ScopedUmask open(0);
    StorageTesting::TempDir dir;
    AppPaths fresh(dir / "share" / "mooble", dir / "config");
    fresh.CreateDataFolder();
    fresh.CreateDataFolder();  // already there
    EXPECT_EQ(StorageTesting::ModeOf(fresh.DataFolder()), 0700u);

    AppPaths earlier(dir / "earlier", dir / "config");
    std::filesystem::create_directory(earlier.DataFolder());
    std::filesystem::permissions(earlier.DataFolder(), std::filesystem::perms(0755));
    Engine::LogCapture log;
    earlier.CreateDataFolder();
    EXPECT_EQ(StorageTesting::ModeOf(earlier.DataFolder()), 0700u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "restricted it to its owner"));
}

TEST(AppPaths, DataFolderThatIsNoFolderIsAClearError) {
    StorageTesting::TempDir dir;
    std::ofstream(dir / "file").flush();
    // The link leads to a real folder, so following it would succeed and would change the mode of
    // that folder.
    std::filesystem::create_directory_symlink(dir.Path(), dir / "link");
    for (const char* name : {"file", "link"}) {
        AppPaths paths(dir / name, dir / "config");
        EXPECT_THROW(paths.CreateDataFolder(), Engine::StorageException) << name;
    }
    EXPECT_EQ(StorageTesting::ModeOf(dir.Path()), 0700u);  // mkdtemp's, not touched through the link
}

}  // namespace
