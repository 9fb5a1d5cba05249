/*
 * Resolves folder and file to canonical paths and accepts the file only when its path begins with
 * all the folder's components.
 */
#include "speech/cache_files.h"

#include <algorithm>
#include <system_error>

namespace Speech {

std::optional<std::filesystem::path> AcceptedCacheFile(const std::filesystem::path& cacheFolder,
                                                       std::string_view reported) {
    namespace fs = std::filesystem;
    if (cacheFolder.empty() || !cacheFolder.is_absolute() || reported.empty()) return std::nullopt;
    // With an error code, a path that does not exist gives nothing instead of throwing.
    std::error_code error;
    auto folder = fs::canonical(cacheFolder, error);
    if (error) return std::nullopt;
    auto file = fs::canonical(fs::path(reported), error);
    if (error || !fs::is_regular_file(file, error)) return std::nullopt;
    // Whole components are compared, so /cache2/a.wav is not inside /cache.
    auto [folderEnd, fileAt] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    if (folderEnd != folder.end() || fileAt == file.end()) return std::nullopt;
    return file;
}

}  // namespace Speech
