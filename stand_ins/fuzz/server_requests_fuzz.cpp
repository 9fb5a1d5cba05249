// Reads outside bytes as one request to the stand-in user backend, through cpp-httplib's parser
// and the routes, against a store in a scratch folder: nothing may crash or throw out of the
// server, and every request gets a well-formed answer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "stand_ins/stand_in_server.h"

namespace {

// Removed at exit, after the server that uses it.
struct ScratchFolder {
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mooble-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    ~ScratchFolder() {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    std::filesystem::path path;
};

StandIns::StandInServer& Server() {
    static const ScratchFolder folder;
    static StandIns::StandInServer server(folder.path, 0);
    return server;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string answer = Server().Answer(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!answer.empty() && !answer.starts_with("HTTP/1.1 ")) std::abort();
    return 0;
}
