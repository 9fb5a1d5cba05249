/*
 * Owns one uniquely named folder from construction to destruction, so tests running side by side
 * don't share files.
 */
#pragma once
// A fresh folder, by default under the system's temporary folder, removed with everything in it.
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace StorageTesting {

class TempDir {
  public:
    TempDir() : TempDir(std::filesystem::temp_directory_path(), "mooble-test") {}
    TempDir(const std::filesystem::path& base, const std::string& prefix) {
        std::string pattern = (base / (prefix + "-XXXXXX")).string();
        // Replaces the six X's in place, so the pattern holds the real name afterwards. The base
        // folder must already exist.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
        _path = pattern;
    }
    ~TempDir() {
        // With an error code a failed removal is ignored instead of throwing from the destructor.
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

  private:
    std::filesystem::path _path;
};

}  // namespace StorageTesting
