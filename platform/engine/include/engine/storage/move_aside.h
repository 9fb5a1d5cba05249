#pragma once
// Keeping damaged data instead of deleting it: a damaged file is moved aside under a name with
// the moment it was found, never over an earlier copy, and only the newest few copies are kept.
#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/datetime.h"

namespace Engine::Storage {

inline constexpr std::string_view kAsideSuffix = ".unreadable";
inline constexpr std::size_t kKeptAsideCopies = 5;

// "<name>.<yyyyMMddTHHmmssfffZ>.unreadable", with "-<attempt>" after the stamp for attempts
// after the first (two copies in one millisecond). Names sort by time, so any store (files,
// preference keys) can use it.
std::string AsideName(std::string_view name, const System::DateTime& utc, int attempt = 1);

// Moves `file` to the first free AsideName of the wall clock's time, its companions (suffixes such
// as "-wal", moved only where they exist) to the same name plus their suffix, then removes the
// oldest stamped copies beyond `keep`, companions included. Copies under other names are left
// alone. Returns the new path of `file`. Throws StorageException.
std::filesystem::path MoveAside(const std::filesystem::path& file,
                                std::initializer_list<std::string_view> companions = {},
                                std::size_t keep = kKeptAsideCopies);

}  // namespace Engine::Storage
