#pragma once
// The app's data is the user's alone: its folder 0700 and every file in it 0600, whatever the
// umask and whether or not they existed before.
#include <filesystem>

namespace Engine::Storage {

// Creates the folder when missing (its parents as the umask allows) and tightens an existing one
// to its owner with a warning. Throws StorageException for a path that is not a folder of this
// user or that cannot be created or tightened.
void PrepareOwnerOnlyFolder(const std::filesystem::path& folder);

// Creates the file when missing, owner-only from the first moment, and tightens an existing one
// with a warning. Throws StorageException for a link, a file that is not regular or not this
// user's, or one that cannot be opened or tightened.
void PrepareOwnerOnlyFile(const std::filesystem::path& file);

// PrepareOwnerOnlyFile for an SQLite file, and tightens its journal files where they exist (new
// ones take the database file's mode).
void PrepareOwnerOnlyDatabase(const std::filesystem::path& file);

}  // namespace Engine::Storage
