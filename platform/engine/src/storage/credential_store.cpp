#include "engine/storage/credential_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/log.h"
#include "engine/storage/sqlite_database.h"
#include "engine/storage/storage_exception.h"

namespace Engine {

namespace {
constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;

std::string ErrnoText(const std::filesystem::path& file, const char* what) {
    return "credential store " + file.string() + ": " + what + " failed: " + std::strerror(errno);
}

// Creates the file with owner-only access in the same call that creates it, so it is never
// readable by others, not even for a moment; SQLite gives its journal files the same mode.
void CreateOwnerOnly(const std::filesystem::path& file) {
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kOwnerOnly);
    if (fd < 0) throw StorageException(ErrnoText(file, "opening"));
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        std::string message = ErrnoText(file, "reading the mode");
        ::close(fd);
        throw StorageException(message);
    }
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        ::close(fd);
        throw StorageException("credential store " + file.string() + " is not a regular file of this user");
    }
    if ((info.st_mode & 0777) != kOwnerOnly) {
        Debug::LogWarning("[Storage] credential store " + file.string() +
                          " was accessible to others; restricted it to its owner");
        if (::fchmod(fd, kOwnerOnly) != 0) {
            std::string message = ErrnoText(file, "restricting the mode");
            ::close(fd);
            throw StorageException(message);
        }
    }
    // Closed before SQLite opens the file: closing a second descriptor later would drop SQLite's
    // POSIX locks on it.
    ::close(fd);
}
}  // namespace

struct CredentialStore::Statements {
    explicit Statements(Storage::SqliteDatabase& db)
        : get(db, "SELECT value FROM credentials WHERE key = ?1"),
          put(db,
              "INSERT INTO credentials (key, value) VALUES (?1, ?2) "
              "ON CONFLICT (key) DO UPDATE SET value = excluded.value"),
          remove(db, "DELETE FROM credentials WHERE key = ?1") {}

    Storage::SqliteStatement get, put, remove;
};

CredentialStore::CredentialStore(const std::filesystem::path& file) {
    // Secure delete overwrites a removed token's pages instead of leaving them in the file.
    _db = std::make_unique<Storage::SqliteDatabase>(
        file, Storage::SqliteOptions{.secureDelete = true, .prepareFile = &CreateOwnerOnly});
    _db->Exec("CREATE TABLE IF NOT EXISTS credentials (key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL)");
    _statements = std::make_unique<Statements>(*_db);
}

CredentialStore::~CredentialStore() = default;

std::optional<std::string> CredentialStore::Get(std::string_view key) const {
    auto& get = _statements->get;
    Storage::SqliteStatement::Use use(get);
    get.BindText(1, key);
    if (!get.Step()) return std::nullopt;
    return get.ColumnBytes(0);
}

void CredentialStore::Set(std::string_view key, std::string_view text) {
    auto& put = _statements->put;
    Storage::SqliteStatement::Use use(put);
    put.BindText(1, key);
    put.BindBlob(2, text);
    put.Step();
}

void CredentialStore::Delete(std::string_view key) {
    auto& remove = _statements->remove;
    Storage::SqliteStatement::Use use(remove);
    remove.BindText(1, key);
    remove.Step();
}

std::optional<std::string> MemoryCredentialStore::Get(std::string_view key) const {
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    return it->second;
}

void MemoryCredentialStore::Delete(std::string_view key) {
    if (auto it = _values.find(key); it != _values.end()) _values.erase(it);
}

}  // namespace Engine
