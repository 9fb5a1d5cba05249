/*
 * Serves a JSON document from disk and collects experiment reports in an SQLite table. The
 * document is read anew at each request, so an edit shows without a restart. A report is checked
 * in full before its first row is written, and can be read back in the order stored. The mutex
 * covers the prepared statements, which all requests share; the document and the geolocation need
 * no lock here.
 */
#include "remote_config_service.h"

#include <fstream>
#include <iterator>
#include <utility>

#include "engine/storage/owner_only.h"
#include "engine/storage/sqlite_database.h"
#include "json/value.h"

namespace StandIns::RemoteConfig {
namespace {

using Engine::Storage::SqliteDatabase;
using Engine::Storage::SqliteStatement;

constexpr const char* kJson = "application/json";
constexpr std::size_t kMaxDocumentBytes = 1024 * 1024;

void Fail(httplib::Response& res, int status, const char* message) {
    res.status = status;
    res.set_content(message, "text/plain");
}

bool Authorised(const httplib::Request& req, httplib::Response& res) {
    const std::string header = req.get_header_value("Authorization");
    constexpr std::string_view kBearer = "Bearer ";
    // The header must be longer than the seven characters of the prefix, so the prefix alone is
    // refused. The comparison minds upper and lower case.
    if (header.size() > kBearer.size() && header.starts_with(kBearer)) return true;
    Fail(res, 401, "no bearer token");
    return false;
}

struct Variant {
    std::int64_t experimentId;
    std::int64_t variantId;
};

// The report's install id and variants; none for anything else.
std::optional<std::pair<std::string, std::vector<Variant>>> ReadReport(const std::string& body) {
    Json::Value report;
    try {
        report = Json::Parse(body);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // Of the ids in a report only "idfq" is required and kept; other members are ignored.
    if (!report.is_object() || !report.contains("idfq") || !report["idfq"].is_string() ||
        !report.contains("variants") || !report["variants"].is_array())
        return std::nullopt;
    std::vector<Variant> variants;
    for (const Json::Value& item : report["variants"]) {
        // One malformed variant, such as an id given as the text "2", rejects the whole report. An
        // empty list passes and stores nothing.
        if (!item.is_object() || !item.contains("experiment_id") ||
            !item["experiment_id"].is_number_integer() || !item.contains("variant_id") ||
            !item["variant_id"].is_number_integer())
            return std::nullopt;
        variants.push_back(
            {item["experiment_id"].get<std::int64_t>(), item["variant_id"].get<std::int64_t>()});
    }
    return std::pair{report["idfq"].get<std::string>(), std::move(variants)};
}

}  // namespace

struct Service::Store {
    explicit Store(const std::filesystem::path& file)
        : db(file, {.prepareFile = &Engine::Storage::PrepareOwnerOnlyDatabase}),
          schema((db.Exec("CREATE TABLE IF NOT EXISTS experiment_variants ("
                          " id INTEGER PRIMARY KEY, idfq TEXT NOT NULL, experiment_id INTEGER NOT NULL,"
                          " variant_id INTEGER NOT NULL);"),
                  true)),
          insert(db, "INSERT INTO experiment_variants (idfq, experiment_id, variant_id) VALUES (?1, ?2, ?3)"),
          all(db, "SELECT idfq, experiment_id, variant_id FROM experiment_variants ORDER BY id") {}

    // Members are set up in this order, and it matters: the statements can be prepared only once
    // the table exists. The bool is there to run the CREATE TABLE between opening the database and
    // preparing them. Destruction goes the other way, so the statements go before their database.
    SqliteDatabase db;
    bool schema;
    SqliteStatement insert, all;
};

Service::Service(const std::filesystem::path& dataDir, GeolocationSettings geolocation)
    : _document(dataDir / RemoteConfigFileName),
      _geolocation(std::move(geolocation)),
      _store(std::make_unique<Store>(dataDir / "remote_config.sqlite")) {
    // The sample is written only where no document exists, so an edited one survives a restart.
    if (!std::filesystem::exists(_document)) {
        Engine::Storage::PrepareOwnerOnlyFile(_document);
        std::ofstream(_document, std::ios::binary | std::ios::trunc) << SampleRemoteConfigDocument();
    }
}

// Defined here because unique_ptr needs the complete Store to delete it, and the header only
// declares that type.
Service::~Service() = default;

void Service::Config(const httplib::Request& req, httplib::Response& res) {
    if (!Authorised(req, res)) return;
    std::ifstream file(_document, std::ios::binary);
    std::string text;
    // Room for one byte over the limit tells a document of exactly 1 MiB, which passes, from a
    // longer one, without reading the rest. A missing file gives no bytes; the empty text then
    // fails to parse and ends as a 500.
    text.resize(kMaxDocumentBytes + 1);
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(file.gcount()));
    if (text.size() > kMaxDocumentBytes) return Fail(res, 500, "the configuration document is too large");
    try {
        // Parsing is a check only: what is sent is the text from disk, with its spacing and member
        // order.
        if (!Json::Parse(text).is_object())
            return Fail(res, 500, "the configuration document is no JSON object");
    } catch (const std::exception&) {
        return Fail(res, 500, "the configuration document is no JSON object");
    }
    res.set_content(text, kJson);
}

void Service::Report(const httplib::Request& req, const std::string& body, httplib::Response& res) {
    if (!Authorised(req, res)) return;
    const auto report = ReadReport(body);
    if (!report) return Fail(res, 400, "no experiment-variant report");
    std::lock_guard lock(_mutex);
    // Each variant becomes a row of its own with the install id repeated, so a report of two
    // variants adds two rows. Nothing in the table is unique, so a report sent twice is stored
    // twice.
    for (const Variant& variant : report->second) {
        SqliteStatement::Use use(_store->insert);
        _store->insert.BindText(1, report->first);
        _store->insert.BindInt(2, variant.experimentId);
        _store->insert.BindInt(3, variant.variantId);
        // An INSERT yields no rows, so the loop has nothing to do but run the statement to its
        // end.
        while (_store->insert.Step()) {
        }
    }
    res.set_content("{}", kJson);
}

void Service::Reports(const httplib::Request& req, httplib::Response& res) {
    if (!Authorised(req, res)) return;
    Json::Value reports = Json::Value::array();
    {
        // Held for the query only; the JSON text is made after the lock is released.
        std::lock_guard lock(_mutex);
        SqliteStatement::Use use(_store->all);
        while (_store->all.Step())
            reports.push_back({{"idfq", _store->all.ColumnBytes(0)},
                               {"experiment_id", _store->all.ColumnInt(1)},
                               {"variant_id", _store->all.ColumnInt(2)}});
    }
    res.set_content(Json::Dump(Json::Value{{"reports", reports}}), kJson);
}

// Needs no bearer token and ignores the request: every caller is placed where the settings say.
void Service::Geolocation(const httplib::Request&, httplib::Response& res) {
    res.set_content(
        Json::Dump(Json::Value{{"countryCode", _geolocation.countryCode}, {"city", _geolocation.city}}),
        kJson);
}

}  // namespace StandIns::RemoteConfig
