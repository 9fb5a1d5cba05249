/*
 * Checks that a name can stand for a single entry inside a folder.
 */
#include "engine/storage/file_name.h"

#include <string>

#include "engine/exceptions.h"

namespace Engine::Storage {

namespace {
constexpr std::size_t kMaxFileNameBytes = 255;
}

bool IsSafeFileName(std::string_view name) {
    if (name.empty() || name.size() > kMaxFileNameBytes) return false;
    if (name == "." || name == "..") return false;
    // The length 2 keeps the NUL in the set; without it the literal would end there.
    return name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

void RequireSafeFileName(std::string_view name) {
    if (IsSafeFileName(name)) return;
    std::string shown;
    // A NUL is written as \0 so that it cannot cut the message short.
    for (char c : name.substr(0, 64)) shown += c == '\0' ? "\\0" : std::string(1, c);
    throw System::ArgumentException("\"" + shown + "\" is not a plain file name");
}

}  // namespace Engine::Storage
