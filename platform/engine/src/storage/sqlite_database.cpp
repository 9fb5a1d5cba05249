/*
 * Wraps a SQLite connection and its prepared statements, and turns failures of opening, preparing,
 * binding and stepping into SqliteError, which carries the result code. Opening configures the
 * connection and checks the file; if the code says the file is damaged, it is moved aside and
 * opening is tried once more on an empty one. Statements keep a reference to their database, which
 * they use for reporting errors, so it must outlive them. A statement is bound, stepped, read by
 * column and then reset for its next use.
 */
#include "engine/storage/sqlite_database.h"

#include <system_error>
#include <utility>

#include "engine/log.h"
#include "engine/storage/move_aside.h"
#include "engine/storage/storage_exception.h"

namespace Engine::Storage {

namespace {
// Long enough for a second connection in the same process to finish its write.
constexpr int kBusyTimeoutMs = 2000;

// Extended result codes keep the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and
// 779 & 0xff is 11, SQLITE_CORRUPT.
bool IsUnreadableDatabase(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Carries the code so that the database constructor can tell a damaged file from failures such as
// a lock or a refused open.
class SqliteError : public StorageException {
  public:
    SqliteError(const std::string& message, int rc) : StorageException(message), code(rc) {}
    int code;
};

}  // namespace

SqliteStatement::SqliteStatement(SqliteDatabase& db, const char* sql) : _db(db) {
    // The persistent flag tells SQLite that the statement will be kept and reused. On failure
    // SQLite leaves the handle null, so the throw from a constructor leaks nothing.
    int rc = sqlite3_prepare_v3(db.Handle(), sql, -1, SQLITE_PREPARE_PERSISTENT, &_stmt, nullptr);
    if (rc != SQLITE_OK) db.Fail("preparing a statement", rc);
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(_stmt);
}

void SqliteStatement::Check(int rc, const char* what) const {
    if (rc != SQLITE_OK) _db.Fail(what, rc);
}

// SQLITE_STATIC means SQLite keeps the pointer without copying, so the text must stay alive and
// unchanged until stepping is over or the binding is cleared. BindBlob has the same rule.
void SqliteStatement::BindText(int index, std::string_view text) {
    Check(sqlite3_bind_text64(_stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8),
          "binding a text");
}

void SqliteStatement::BindBlob(int index, std::string_view bytes) {
    // A zero-length blob needs a non-null pointer, or SQLite binds NULL.
    static const char empty = 0;
    Check(
        sqlite3_bind_blob64(_stmt, index, bytes.empty() ? &empty : bytes.data(), bytes.size(), SQLITE_STATIC),
        "binding a blob");
}

void SqliteStatement::BindInt(int index, std::int64_t value) {
    Check(sqlite3_bind_int64(_stmt, index, value), "binding an integer");
}

void SqliteStatement::BindDouble(int index, double value) {
    Check(sqlite3_bind_double(_stmt, index, value), "binding a number");
}

// True means a row is ready to read, false that the statement has finished; anything else throws,
// including a lock that outlasts the busy timeout.
bool SqliteStatement::Step() {
    int rc = sqlite3_step(_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    _db.Fail("running a statement", rc);
}

void SqliteStatement::Reset() {
    // The result is ignored because sqlite3_reset repeats the error of the last step, which Step
    // has already thrown.
    sqlite3_reset(_stmt);
    // Drops the pointers into callers' memory that the static bindings left behind.
    sqlite3_clear_bindings(_stmt);
}

int SqliteStatement::ColumnType(int column) const {
    return sqlite3_column_type(_stmt, column);
}
std::int64_t SqliteStatement::ColumnInt(int column) const {
    return sqlite3_column_int64(_stmt, column);
}
double SqliteStatement::ColumnDouble(int column) const {
    return sqlite3_column_double(_stmt, column);
}

std::string SqliteStatement::ColumnBytes(int column) const {
    // The blob is fetched before its size, since fetching may convert the value and the size must
    // describe the converted form. SQLite returns null for NULL and for a zero-length blob, and
    // both become an empty string.
    const void* data = sqlite3_column_blob(_stmt, column);
    int size = sqlite3_column_bytes(_stmt, column);
    if (!data || size <= 0) return {};
    return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

SqliteDatabase::SqliteDatabase(std::filesystem::path file, SqliteOptions options) : _file(std::move(file)) {
    try {
        OpenAndConfigure(options);
    } catch (const SqliteError& failure) {
        // SQLite can hand out a connection even when opening fails, and a constructor that throws
        // never reaches the destructor. It must also be closed before the file is moved.
        Close();
        if (!IsUnreadableDatabase(failure.code)) throw;
        // The companions move too, since an old write-ahead log left beside a new database could
        // be taken for its own.
        std::filesystem::path aside = MoveAside(_file, {"-wal", "-shm", "-journal"});
        Debug::LogError("[Storage] " + _file.string() + " is not a readable database (" + failure.what() +
                        "); moved it aside to " + aside.filename().string() + " and started an empty one");
        try {
            OpenAndConfigure(options);
        } catch (...) {
            Close();
            throw;
        }
    }
}

SqliteDatabase::~SqliteDatabase() {
    Close();
}

void SqliteDatabase::Close() {
    // sqlite3_close_v2 accepts statements that are not finalized yet and frees the connection once
    // the last of them is.
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
}

void SqliteDatabase::OpenAndConfigure(const SqliteOptions& options) {
    if (options.prepareFile) options.prepareFile(_file);
    int rc = sqlite3_open_v2(
        _file.c_str(), &_db,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_EXRESCODE, nullptr);
    if (rc != SQLITE_OK) Fail("opening", rc);
    sqlite3_busy_timeout(_db, kBusyTimeoutMs);
    sqlite3_extended_result_codes(_db, 1);
    Exec("PRAGMA journal_mode=WAL");
    // In WAL mode FULL syncs the log at each commit, so a committed write survives a power loss.
    Exec("PRAGMA synchronous=FULL");
    Exec("PRAGMA journal_size_limit=16777216");
    if (options.secureDelete) Exec("PRAGMA secure_delete=ON");
    // Damage is found here, at start, rather than by some later read.
    SqliteStatement check(*this, "PRAGMA quick_check");
    SqliteStatement::Use use(check);
    // A sound file gives the single row "ok"; otherwise the rows describe damage, and the first is
    // enough for the message.
    if (check.Step() && check.ColumnBytes(0) != "ok") {
        // SQLITE_CORRUPT sends the constructor down its move-aside path. Unwinding finalizes the
        // check statement before the connection is closed.
        throw SqliteError("the database is damaged: " + check.ColumnBytes(0), SQLITE_CORRUPT);
    }
}

void SqliteDatabase::Exec(const char* sql) {
    char* message = nullptr;
    int rc = sqlite3_exec(_db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        // SQLite allocated the message, so it is copied before being freed; freeing null is
        // harmless.
        std::string text = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        throw SqliteError(_file.string() + ": " + text, rc);
    }
}

std::string SqliteDatabase::ReadBlob(const char* table, const char* column, std::int64_t rowid,
                                     std::size_t length) {
    sqlite3_blob* blob = nullptr;
    int rc = sqlite3_blob_open(_db, "main", table, column, rowid, 0, &blob);
    if (rc != SQLITE_OK) {
        sqlite3_blob_close(blob);
        Fail("opening a blob", rc);
    }
    std::string bytes;
    // The caller measured the length earlier. A shorter blob now would fail the read and a longer
    // one would be cut off, so a difference is an error.
    if (length != static_cast<std::size_t>(sqlite3_blob_bytes(blob))) {
        sqlite3_blob_close(blob);
        throw SqliteError("storage file " + _file.string() + ": a blob changed while it was read",
                          SQLITE_ERROR);
    }
    bytes.resize(length);
    rc = sqlite3_blob_read(blob, bytes.data(), static_cast<int>(length), 0);
    sqlite3_blob_close(blob);
    if (rc != SQLITE_OK) Fail("reading a blob", rc);
    return bytes;
}

void SqliteDatabase::Fail(const char* what, int rc) const {
    // Without a connection there is no detailed message, only the general text for the code.
    std::string message = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
    throw SqliteError("storage file " + _file.string() + ": " + what + " failed: " + message, rc);
}

}  // namespace Engine::Storage
