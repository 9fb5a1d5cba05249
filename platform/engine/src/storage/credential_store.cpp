/*
 * Stores credentials by key, either in an SQLite database or in memory. The database version opens
 * the file, makes sure the table exists and then sets up three statements that its methods reuse
 * with new bindings on each call. In both versions reading an unknown key gives none, and deleting
 * one does nothing.
 */
#include "engine/storage/credential_store.h"

#include "engine/storage/owner_only.h"
#include "engine/storage/sqlite_database.h"

namespace Engine {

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
        file,
        Storage::SqliteOptions{.secureDelete = true, .prepareFile = &Storage::PrepareOwnerOnlyDatabase});
    _db->Exec("CREATE TABLE IF NOT EXISTS credentials (key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL)");
    // Comes after the table is created, because SQLite cannot prepare a statement on a table that
    // does not exist.
    _statements = std::make_unique<Statements>(*_db);
}

// Defined here, where Statements is a complete type, which the unique_ptr needs in order to delete
// it.
CredentialStore::~CredentialStore() = default;

std::optional<std::string> CredentialStore::Get(std::string_view key) const {
    auto& get = _statements->get;
    Storage::SqliteStatement::Use use(get);
    get.BindText(1, key);
    // No row means that the key is not stored.
    if (!get.Step()) return std::nullopt;
    return get.ColumnBytes(0);
}

void CredentialStore::Set(std::string_view key, std::string_view text) {
    auto& put = _statements->put;
    Storage::SqliteStatement::Use use(put);
    put.BindText(1, key);
    // The column is a BLOB, so the text goes in as bytes and comes back through ColumnBytes.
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
