/*
 * Keeps typed key and value pairs in one SQLite table and lets the process share a store through a
 * settable slot. Reads and writes borrow a statement prepared in the constructor, hold a Use on it
 * for the length of the call, bind the parameters and step once. The kind stored beside a value is
 * compared before the value is converted.
 */
#include "engine/storage/preferences.h"

#include <cmath>
#include <limits>

#include "engine/exceptions.h"
#include "engine/storage/owner_only.h"
#include "engine/storage/sqlite_database.h"

namespace Engine {

namespace {
// The stored type of a value; a read of another type gives the caller's default.
enum class Kind : int { Int = 0, Float = 1, String = 2 };

// Larger strings are read straight into their result instead of through SQLite's own copy.
constexpr std::int64_t kDirectReadBytes = 64 * 1024;

// The slot is built on the first call, so a static initialiser elsewhere can use it whatever the
// initialisation order.
std::shared_ptr<IPreferences>& InstanceSlot() {
    static std::shared_ptr<IPreferences> instance;
    return instance;
}
}  // namespace

struct Preferences::Statements {
    explicit Statements(Storage::SqliteDatabase& db)
        : get(db, "SELECT kind, value, rowid, length(value) FROM preferences WHERE key = ?1"),
          put(db,
              "INSERT INTO preferences (key, kind, value) VALUES (?1, ?2, ?3) "
              "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value"),
          has(db, "SELECT 1 FROM preferences WHERE key = ?1"),
          remove(db, "DELETE FROM preferences WHERE key = ?1"),
          removeAll(db, "DELETE FROM preferences") {}

    // Steps `get` for the key; true when a value of the kind is there (the row stays readable
    // until `use` ends).
    bool Find(std::string_view key, Kind kind) {
        get.BindText(1, key);
        return get.Step() && get.ColumnInt(0) == static_cast<int>(kind);
    }

    // Runs the upsert, so the caller must bind the value as parameter 3 first; SetString, SetInt
    // and SetFloat all do.
    void Put(std::string_view key, Kind kind) {
        put.BindText(1, key);
        put.BindInt(2, static_cast<int>(kind));
        put.Step();
    }

    Storage::SqliteStatement get, put, has, remove, removeAll;
};

Preferences::Preferences(const std::filesystem::path& file)
    : _db(std::make_unique<Storage::SqliteDatabase>(
          file, Storage::SqliteOptions{.prepareFile = &Storage::PrepareOwnerOnlyDatabase})) {
    // The value column has no declared type, so SQLite keeps integers, floating numbers and blobs
    // as they were bound. The primary key gives the uniqueness that ON CONFLICT (key) relies on.
    _db->Exec(
        "CREATE TABLE IF NOT EXISTS preferences ("
        "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
    // Preparing a statement looks up the table, so this has to follow its creation.
    _statements = std::make_unique<Statements>(*_db);
}

// Defined here because destroying the statements needs the complete Statements type.
Preferences::~Preferences() = default;

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    // The Use has to outlive the column reads, not just Find, because resetting the statement ends
    // access to the row.
    Storage::SqliteStatement::Use use(_statements->get);
    if (!_statements->Find(key, Kind::String)) return std::string(defaultValue);
    auto& get = _statements->get;
    // SetString stores a blob, so length() counts bytes rather than characters. A value of 65536
    // bytes is still read as a column; one of 65537 goes through ReadBlob by its rowid.
    std::int64_t length = get.ColumnInt(3);
    if (length <= kDirectReadBytes) return get.ColumnBytes(1);
    return _db->ReadBlob("preferences", "value", get.ColumnInt(2), static_cast<std::size_t>(length));
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    Storage::SqliteStatement::Use use(_statements->get);
    if (!_statements->Find(key, Kind::Int)) return defaultValue;
    return static_cast<int>(_statements->get.ColumnInt(1));
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    Storage::SqliteStatement::Use use(_statements->get);
    if (!_statements->Find(key, Kind::Float)) return defaultValue;
    // SQLite keeps a NaN as NULL.
    if (_statements->get.ColumnType(1) == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
    // Every finite float fits a double exactly, so a value written by SetFloat comes back
    // unchanged.
    return static_cast<float>(_statements->get.ColumnDouble(1));
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Storage::SqliteStatement::Use use(_statements->put);
    // Binding bytes rather than text keeps embedded zeros and invalid UTF-8 intact, and an empty
    // string stays a value distinct from NULL.
    _statements->put.BindBlob(3, value);
    _statements->Put(key, Kind::String);
}

void Preferences::SetInt(std::string_view key, int value) {
    Storage::SqliteStatement::Use use(_statements->put);
    _statements->put.BindInt(3, value);
    _statements->Put(key, Kind::Int);
}

void Preferences::SetFloat(std::string_view key, float value) {
    Storage::SqliteStatement::Use use(_statements->put);
    _statements->put.BindDouble(3, value);
    _statements->Put(key, Kind::Float);
}

bool Preferences::HasKey(std::string_view key) const {
    Storage::SqliteStatement::Use use(_statements->has);
    _statements->has.BindText(1, key);
    // The kind is not looked at, so a key holding a string gives true here while GetInt returns
    // its default.
    return _statements->has.Step();
}

void Preferences::DeleteKey(std::string_view key) {
    Storage::SqliteStatement::Use use(_statements->remove);
    _statements->remove.BindText(1, key);
    // Deleting an absent key simply finishes without a row and is no error.
    _statements->remove.Step();
}

void Preferences::DeleteAll() {
    Storage::SqliteStatement::Use use(_statements->removeAll);
    _statements->removeAll.Step();
}

std::shared_ptr<IPreferences> Preferences::Instance() {
    auto& instance = InstanceSlot();
    if (!instance)
        throw System::InvalidOperationException(
            "no preferences store has been set (Preferences::SetInstance)");
    // The caller gets shared ownership, so its store stays alive even if SetInstance replaces it
    // meanwhile.
    return instance;
}

// Passing null empties the slot, after which Instance throws again.
void Preferences::SetInstance(std::shared_ptr<IPreferences> preferences) {
    InstanceSlot() = std::move(preferences);
}

}  // namespace Engine
