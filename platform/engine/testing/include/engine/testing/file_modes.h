#pragma once
// Tests of file modes: a umask for the test's length and the permission bits of a path.
#include <sys/stat.h>

#include <filesystem>

namespace StorageTesting {

// Sets the process umask and restores the previous one when it goes.
class ScopedUmask {
  public:
    explicit ScopedUmask(mode_t mask) : _old(::umask(mask)) {}
    ~ScopedUmask() { ::umask(_old); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

  private:
    mode_t _old;
};

// The permission bits (with set-id and sticky bits) of a path, not following a link; 0 when absent.
inline mode_t ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

}  // namespace StorageTesting
