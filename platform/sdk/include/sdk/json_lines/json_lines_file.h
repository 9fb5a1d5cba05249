#pragma once
// An append-only file of JSON objects, one a line, each stamped with the UTC time and its kind:
// how the desktop forms of the analytics SDKs keep what the app hands them.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>

#include "json/value.h"

namespace Sdk::JsonLines {

class JsonLinesFile {
  public:
    // Opens `file` for appending, creating it (and its folder) readable by the user only; an
    // existing file is tightened. Throws Engine::StorageException when it cannot be opened.
    explicit JsonLinesFile(std::filesystem::path file);

    // {"time": <UTC ISO 8601>, "kind": kind, ...members}, flushed at once so a crash loses at
    // most this line. Throws Engine::StorageException when it cannot be written.
    void Write(std::string_view kind, const Json::Value& members);

    const std::filesystem::path& File() const { return _file; }

  private:
    std::filesystem::path _file;
    std::ofstream _stream;
};

// The file, or none when it cannot be opened (logged as an error naming `what`): a desktop SDK
// form is no reason to stop the app.
std::optional<JsonLinesFile> TryOpen(const std::filesystem::path& file, std::string_view what);

// Writes the line when there is a file; a line that cannot be written is logged as a warning
// naming `what` and the kind only, never the members.
void WriteOrWarn(std::optional<JsonLinesFile>& file, std::string_view what, std::string_view kind,
                 const Json::Value& members);

}  // namespace Sdk::JsonLines
