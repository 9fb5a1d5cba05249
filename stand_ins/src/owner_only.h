#pragma once
// The stand-ins' data holds tokens' digests and children's profiles: only its owner may open it,
// whatever the umask and whatever modes an earlier run left behind.
#include <filesystem>

namespace StandIns {

// Creates the folder (and missing parents) and restricts the folder itself to 0700. Throws
// System::Exception when it cannot be used.
void PrepareOwnerOnlyFolder(const std::filesystem::path& folder);

// Creates the SQLite file when missing, and restricts it and the sidecars SQLite keeps beside it
// ("-wal", "-shm", "-journal") to 0600; SQLite gives sidecars it creates later the file's mode.
// Throws System::Exception.
void PrepareOwnerOnlyDatabase(const std::filesystem::path& file);

}  // namespace StandIns
