#pragma once
// Files the plugin hands over by path: only regular files inside the app's cache folder are taken,
// so a message cannot make the app read or copy anything else.
#include <filesystem>
#include <optional>
#include <string_view>

namespace Speech {

// The file's canonical path when `reported` names a regular file inside `cacheFolder` (symbolic
// links resolved on both sides); nothing otherwise, also for an empty or relative folder.
std::optional<std::filesystem::path> AcceptedCacheFile(const std::filesystem::path& cacheFolder,
                                                       std::string_view reported);

}  // namespace Speech
