/*
 * Appends analytics calls to a local file, one JSON object per line. Each tracking method starts
 * from Line, which stamps the time and kind, adds its own fields and passes the result to Write.
 * Write throws when the stream fails, so callers of the tracking methods must expect a
 * StorageException.
 */
#include "ads_analytics/json_lines_analytics_sink.h"

#include <utility>

#include "engine/storage/owner_only.h"
#include "engine/storage/storage_exception.h"
#include "engine/wall_clock.h"
#include "foundation/services/analytics/analytics_value_json.h"

namespace Zorbin::Analytics::JsonLinesModule {

namespace {
// An empty map gives an empty object, not null.
Json::Value ParametersToJson(const AnalyticsParameters& map) {
    Json::Value json = Json::Value::object();
    for (const auto& [key, value] : map) json[key] = ToJson(value);
    return json;
}
}  // namespace

// The file is made the user's alone before the stream opens it, so it never follows the umask.
JsonLinesAnalyticsSink::JsonLinesAnalyticsSink(std::filesystem::path file) : _file(std::move(file)) {
    Engine::Storage::PrepareOwnerOnlyFile(_file);
    // Append mode keeps the lines of earlier runs, and binary mode keeps '\n' as a single byte on
    // every platform.
    _stream.open(_file, std::ios::app | std::ios::binary);
    if (!_stream) throw Engine::StorageException("Cannot open the analytics file \"" + _file.string() + "\"");
}

// Takes the time when the line is built, just before it is written.
Json::Value JsonLinesAnalyticsSink::Line(std::string_view kind) const {
    Json::Value line = Json::Value::object();
    line["time"] = Engine::WallClock::UtcNow().ToIsoString();
    line["kind"] = std::string(kind);
    return line;
}

// One line per call, flushed at once, so a crash loses at most the line being written.
void JsonLinesAnalyticsSink::Write(const Json::Value& line) {
    _stream << Json::Dump(line) << '\n';
    _stream.flush();
    // The check follows the flush because buffered output may fail only there. The stream's error
    // state is not cleared, so after one failure later writes throw too.
    if (!_stream)
        throw Engine::StorageException("Cannot write the analytics file \"" + _file.string() + "\"");
}

void JsonLinesAnalyticsSink::SetUserId(const std::string& userId) {
    Json::Value line = Line("user_id");
    line["userId"] = userId;
    Write(line);
}

void JsonLinesAnalyticsSink::SetUserProperty(const std::string& name, const AnalyticsValue& value) {
    Json::Value line = Line("user_property");
    line["name"] = name;
    line["value"] = ToJson(value);
    Write(line);
}

void JsonLinesAnalyticsSink::TrackScreenView(const std::string& screenName) {
    Json::Value line = Line("screen_view");
    line["screenName"] = screenName;
    Write(line);
}

void JsonLinesAnalyticsSink::TrackEvent(const std::string& category, const std::string& action,
                                        const AnalyticsParametersPtr& parameters,
                                        const AnalyticsParametersPtr& options) {
    Json::Value line = Line("event");
    // The joined name stands beside its two parts, so a reader need not split it: "a_b" and "c"
    // give "a_b_c", which alone could also mean "a" and "b_c".
    line["name"] = category + "_" + action;
    line["category"] = category;
    line["action"] = action;
    line["parameters"] = parameters ? ParametersToJson(*parameters) : Json::Value::object();
    // Options appear only when given, while parameters are always present, as an empty object if
    // null.
    if (options) line["options"] = ParametersToJson(*options);
    Write(line);
}

}  // namespace Zorbin::Analytics::JsonLinesModule
