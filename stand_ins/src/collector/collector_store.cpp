/*
 * Keeps received documents in two SQLite tables, one row for an event or a property, and reads
 * them back as one JSON value. A single connection and its prepared statements serve the store for
 * its whole life, so Add and Received hold the mutex from start to end: bindings, cursors and the
 * open transaction are shared between threads. Writes go through InTransaction, and reads follow
 * the ids, which grow in the order of insertion.
 */
#include "collector_store.h"

#include "engine/storage/owner_only.h"
#include "engine/storage/sqlite_database.h"

namespace StandIns::Collector {
namespace {

using Engine::Storage::SqliteDatabase;
using Engine::Storage::SqliteStatement;

// Steps until no row is left, for statements whose rows, if there are any, do not matter.
void RunOnce(SqliteStatement& statement) {
    SqliteStatement::Use use(statement);
    while (statement.Step()) {
    }
}

}  // namespace

struct Store::Statements {
    // Members are initialised in the order of their declaration, so the tables exist before a
    // statement that names them can be prepared. On a later run IF NOT EXISTS leaves the tables
    // and their rows as they are.
    explicit Statements(const std::filesystem::path& file)
        : db(file, {.prepareFile = &Engine::Storage::PrepareOwnerOnlyDatabase}),
          schema((db.Exec("CREATE TABLE IF NOT EXISTS events ("
                          " id INTEGER PRIMARY KEY, received_ms INTEGER NOT NULL, platform TEXT NOT NULL,"
                          " idfq TEXT NOT NULL, app_version TEXT NOT NULL, event_name TEXT NOT NULL,"
                          " event_params TEXT NOT NULL, event_time_ms INTEGER NOT NULL);"
                          "CREATE TABLE IF NOT EXISTS user_properties ("
                          " id INTEGER PRIMARY KEY, received_ms INTEGER NOT NULL, platform TEXT NOT NULL,"
                          " idfq TEXT NOT NULL, name TEXT NOT NULL, value TEXT NOT NULL);"),
                  true)),
          begin(db, "BEGIN"),
          commit(db, "COMMIT"),
          rollback(db, "ROLLBACK"),
          insertEvent(
              db,
              "INSERT INTO events (received_ms, platform, idfq, app_version, event_name, event_params,"
              " event_time_ms) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"),
          insertProperty(db,
                         "INSERT INTO user_properties (received_ms, platform, idfq, name, value)"
                         " VALUES (?1, ?2, ?3, ?4, ?5)"),
          events(db, "SELECT idfq, event_name, event_params, event_time_ms FROM events ORDER BY id"),
          properties(db, "SELECT idfq, name, value FROM user_properties ORDER BY id") {}

    template <class F>
    void InTransaction(F&& body) {
        // Stands outside the try: when BEGIN fails there is no transaction to roll back.
        RunOnce(begin);
        try {
            body();
            // Inside the try, so a failed commit is rolled back like a failed insert. The caller
            // gets the exception in both cases.
            RunOnce(commit);
        } catch (...) {
            RunOnce(rollback);
            throw;
        }
    }

    // Declared before the statements and so destroyed after them; they must not outlive their
    // connection.
    SqliteDatabase db;
    // Carries no information: the comma expression runs the table creation at this point of the
    // initialisation and yields true.
    bool schema;
    SqliteStatement begin, commit, rollback, insertEvent, insertProperty, events, properties;
};

Store::Store(const std::filesystem::path& file) : _s(std::make_unique<Statements>(file)) {}

// Defined here because unique_ptr needs the complete Statements type to delete it, and the header
// only declares that type.
Store::~Store() = default;

void Store::Add(const EventsDocument& document, std::int64_t receivedMs) {
    std::lock_guard lock(_mutex);
    // With three events, a failure at the third also takes back the first two. A document without
    // events commits an empty transaction.
    _s->InTransaction([&] {
        for (const auto& event : document.events) {
            auto& insert = _s->insertEvent;
            // The numbers match ?1 to ?7 of the INSERT, so a new column means changing both.
            // Platform, install id and version are repeated in each row, as there is no table for
            // documents.
            insert.BindInt(1, receivedMs);
            insert.BindText(2, document.identity.platform);
            insert.BindText(3, document.identity.idfq);
            insert.BindText(4, document.appVersion);
            insert.BindText(5, event.name);
            insert.BindText(6, event.paramsJson);
            insert.BindInt(7, event.timeMs);
            RunOnce(insert);
        }
    });
}

void Store::Add(const UserPropsDocument& document, std::int64_t receivedMs) {
    std::lock_guard lock(_mutex);
    _s->InTransaction([&] {
        for (const auto& property : document.properties) {
            auto& insert = _s->insertProperty;
            insert.BindInt(1, receivedMs);
            insert.BindText(2, document.identity.platform);
            insert.BindText(3, document.identity.idfq);
            insert.BindText(4, property.name);
            insert.BindText(5, property.valueJson);
            RunOnce(insert);
        }
    });
}

Json::Value Store::Received() {
    std::lock_guard lock(_mutex);
    // Both arrays are there from the start, so an empty store answers [] and not a missing member.
    Json::Value out{{"events", Json::Value::array()}, {"user_properties", Json::Value::array()}};
    {
        SqliteStatement::Use use(_s->events);
        // Columns count from 0 in the order of the SELECT, unlike bound parameters, which count
        // from 1. The parameters were stored as JSON text and are parsed here, so they nest as
        // JSON instead of appearing as a quoted string.
        while (_s->events.Step())
            out["events"].push_back(Json::Value{{"idfq", _s->events.ColumnBytes(0)},
                                                {"event_name", _s->events.ColumnBytes(1)},
                                                {"event_params", Json::Parse(_s->events.ColumnBytes(2))},
                                                {"event_time_ms", _s->events.ColumnInt(3)}});
    }
    {
        SqliteStatement::Use use(_s->properties);
        while (_s->properties.Step())
            out["user_properties"].push_back(
                Json::Value{{"idfq", _s->properties.ColumnBytes(0)},
                            {"name", _s->properties.ColumnBytes(1)},
                            {"value", Json::Parse(_s->properties.ColumnBytes(2))}});
    }
    return out;
}

}  // namespace StandIns::Collector
