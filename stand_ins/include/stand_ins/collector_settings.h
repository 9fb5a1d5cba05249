#pragma once
// Settings of the stand-in event collector, read from a JSON file of its own (the program's
// --collector-settings), never from the command line:
//   {"quilloApiKey": "..."}
// the SDK token the collector accepts as "Authorization: Bearer <token>". Without one the
// collector refuses every call: it holds children's analytics.
#include <filesystem>
#include <string>

namespace StandIns {

struct CollectorSettings {
    std::string token;
};

// Throws System::Exception naming the file when it cannot be read or is no JSON object of texts.
CollectorSettings LoadCollectorSettings(const std::filesystem::path& file);

}  // namespace StandIns
