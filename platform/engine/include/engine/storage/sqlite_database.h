#pragma once
// A thin RAII layer over one SQLite connection, shared by the preferences and credential stores.
// Every statement is prepared once and takes its inputs through bound parameters only.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine::Storage {

class SqliteDatabase;

class SqliteStatement {
  public:
    SqliteStatement(SqliteDatabase& db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters are numbered from 1. Text and blobs are not copied: they must stay alive until
    // the statement is reset, which `Run` and `Query` guarantee by resetting before they return.
    void BindText(int index, std::string_view text);
    void BindBlob(int index, std::string_view bytes);
    void BindInt(int index, std::int64_t value);
    void BindDouble(int index, double value);

    // Steps once; true while a row is available. The first false or an error ends the use: the
    // statement must then be reset (the `Use` guard does that).
    bool Step();
    void Reset();

    int ColumnType(int column) const;
    std::int64_t ColumnInt(int column) const;
    double ColumnDouble(int column) const;
    std::string ColumnBytes(int column) const;

    // Resets the statement and clears its bindings when it goes out of scope.
    class Use {
      public:
        explicit Use(SqliteStatement& statement) : _statement(statement) {}
        ~Use() { _statement.Reset(); }
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

      private:
        SqliteStatement& _statement;
    };

  private:
    void Check(int rc, const char* what) const;

    SqliteDatabase& _db;
    sqlite3_stmt* _stmt = nullptr;
};

struct SqliteOptions {
    bool secureDelete = false;
    // Runs before every open, also after an unreadable file was moved aside; may create the file.
    void (*prepareFile)(const std::filesystem::path& file) = nullptr;
};

class SqliteDatabase {
  public:
    // Opens or creates the file in WAL mode with full syncs, so a committed write survives a
    // killed process and a power loss. A file that is not a readable database is moved aside
    // under a time-stamped name (logged) and a fresh one is created in its place.
    SqliteDatabase(std::filesystem::path file, SqliteOptions options);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    void Exec(const char* sql);
    // `length` bytes of a blob cell, read straight into the result (no second copy of a large
    // value); call while a statement that read the row is still active, so the row cannot change.
    std::string ReadBlob(const char* table, const char* column, std::int64_t rowid, std::size_t length);
    sqlite3* Handle() const { return _db; }
    const std::filesystem::path& File() const { return _file; }

    // Throws StorageException naming the file, the failed step and SQLite's message.
    [[noreturn]] void Fail(const char* what, int rc) const;

  private:
    void OpenAndConfigure(const SqliteOptions& options);
    void Close();

    std::filesystem::path _file;
    sqlite3* _db = nullptr;
};

}  // namespace Engine::Storage
