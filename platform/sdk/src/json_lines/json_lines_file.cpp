/*
 * Appends records to a file as one JSON object per line. Opening and Write throw on failure, while
 * TryOpen and WriteOrWarn serve callers that must go on without the file. A failed open is logged
 * and gives an empty optional, which WriteOrWarn then passes over silently.
 */
#include "sdk/json_lines/json_lines_file.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/log.h"
#include "engine/storage/owner_only.h"
#include "engine/storage/storage_exception.h"
#include "engine/wall_clock.h"

namespace Sdk::JsonLines {

// The file is made the user's alone before the stream opens it, so it never follows the umask.
JsonLinesFile::JsonLinesFile(std::filesystem::path file) : _file(std::move(file)) {
    if (_file.has_parent_path()) Engine::Storage::PrepareOwnerOnlyFolder(_file.parent_path());
    Engine::Storage::PrepareOwnerOnlyFile(_file);
    // Append mode keeps the lines of earlier runs, and binary mode keeps '\n' a single byte on
    // Windows too.
    _stream.open(_file, std::ios::app | std::ios::binary);
    if (!_stream) throw Engine::StorageException("Cannot open the file \"" + _file.string() + "\"");
}

void JsonLinesFile::Write(std::string_view kind, const Json::Value& members) {
    Json::Value line = Json::Value::object();
    line["time"] = Engine::WallClock::UtcNow().ToIsoString();
    line["kind"] = std::string(kind);
    // Copied last, so a member named "time" or "kind" replaces the value set above. Anything but
    // an object is ignored, and the line then holds just those two.
    if (members.is_object())
        for (const auto& [key, value] : members.items()) line[key] = value;
    _stream << Json::Dump(line) << '\n';
    _stream.flush();
    if (!_stream) throw Engine::StorageException("Cannot write the file \"" + _file.string() + "\"");
}

std::optional<JsonLinesFile> TryOpen(const std::filesystem::path& file, std::string_view what) {
    try {
        return JsonLinesFile(file);
    } catch (const std::exception& error) {
        Engine::Debug::LogError(std::string(what) + ": " + error.what() + "; nothing is written");
        return std::nullopt;
    }
}

void WriteOrWarn(std::optional<JsonLinesFile>& file, std::string_view what, std::string_view kind,
                 const Json::Value& members) {
    if (!file) return;
    try {
        file->Write(kind, members);
    } catch (const std::exception&) {
        Engine::Debug::LogWarning(std::string(what) + " a \"" + std::string(kind) +
                                  "\" line could not be written");
    }
}

}  // namespace Sdk::JsonLines
