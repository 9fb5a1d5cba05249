/*
 * Checks that credentials survive reopening, stay out of the log, and live in files that only
 * their owner can access. Most tests open a CredentialStore on a real database in a TempDir, then
 * inspect the mode bits, captured log entries or values of a second store on the same path. A
 * loosely protected file is tightened with a warning, but a symbolic link is refused.
 * MemoryCredentialStore gets the same basic round trip without a file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/log.h"
#include "engine/storage/credential_store.h"
#include "engine/storage/storage_exception.h"
#include "engine/testing/file_modes.h"
#include "engine/testing/temp_dir.h"

using Engine::CredentialStore;

namespace {

using StorageTesting::ModeOf;
using StorageTesting::ScopedUmask;

class CredentialStoreFile : public ::testing::Test {
  protected:
    StorageTesting::TempDir dir;
    std::filesystem::path file = dir / "credentials.db";
};

TEST_F(CredentialStoreFile, FilesAreOwnerOnlyEvenWithAnOpenUmask) {
    // With no umask to help, the store has to ask for 0600 itself.
    ScopedUmask open(0);
    CredentialStore store(file);
    store.Set("BackendAuthToken", "secret-token");
    EXPECT_EQ(ModeOf(file), 0600u);
    for (const char* sidecar : {"credentials.db-wal", "credentials.db-shm"}) {
        // SQLite keeps these files beside the database in its write-ahead mode, so they are
        // checked when present and not required.
        if (std::filesystem::exists(dir / sidecar)) {
            EXPECT_EQ(ModeOf(dir / sidecar), 0600u) << sidecar;
        }
    }
}

TEST_F(CredentialStoreFile, RoundTripsAndPersists) {
    {
        // This store is destroyed at the end of the block, so the reads further down must come
        // from the file.
        CredentialStore store(file);
        EXPECT_EQ(store.Get("BackendAuthToken"), std::nullopt);
        store.Set("BackendAuthToken", "first");
        store.Set("BackendAuthToken", "second");
        store.Set("empty", "");
        store.Set("other", "x");
        store.Delete("other");
        // Deleting a key that does not exist is not an error.
        store.Delete("never-set");
        EXPECT_EQ(store.Get("BackendAuthToken"), "second");
    }
    CredentialStore store(file);
    EXPECT_EQ(store.Get("BackendAuthToken"), "second");
    // A stored empty value differs from an absent key, which gives nullopt.
    EXPECT_EQ(store.Get("empty"), "");
    EXPECT_EQ(store.Get("other"), std::nullopt);
}

TEST_F(CredentialStoreFile, SecretsNeverReachTheLog) {
    Engine::LogCapture log;
    {
        CredentialStore store(file);
        store.Set("BackendAuthToken", "s3cr3t-value");
        (void)store.Get("BackendAuthToken");
        store.Delete("BackendAuthToken");
    }
    // Loosening the mode makes the reopening take the path that logs a warning, so the loop below
    // has entries to search.
    std::filesystem::permissions(file, std::filesystem::perms::others_read,
                                 std::filesystem::perm_options::add);
    CredentialStore reopened(file);
    reopened.Set("BackendAuthToken", "s3cr3t-value");
    for (const auto& entry : log.Entries())
        EXPECT_EQ(entry.message.find("s3cr3t"), std::string::npos) << entry.message;
}

TEST_F(CredentialStoreFile, LooseExistingFileIsTightened) {
    std::ofstream(file).flush();
    std::filesystem::permissions(file, std::filesystem::perms(0644));
    Engine::LogCapture log;
    CredentialStore store(file);
    EXPECT_EQ(ModeOf(file), 0600u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "restricted it to its owner"));
}

TEST_F(CredentialStoreFile, SymbolicLinkIsRefused) {
    // The target exists, so the refusal is due to the link and not to a dangling path.
    std::ofstream(dir / "elsewhere.db").flush();
    std::filesystem::create_symlink(dir / "elsewhere.db", file);
    EXPECT_THROW(CredentialStore store(file), Engine::StorageException);
}

TEST(MemoryCredentialStore, RoundTrips) {
    Engine::MemoryCredentialStore store;
    EXPECT_EQ(store.Get("k"), std::nullopt);
    store.Set("k", "v");
    EXPECT_EQ(store.Get("k"), "v");
    store.Delete("k");
    EXPECT_EQ(store.Get("k"), std::nullopt);
}

}  // namespace
