#include "owner_only.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/exceptions.h"

namespace StandIns {
namespace {

constexpr mode_t kOwnerOnlyFolder = S_IRWXU;
constexpr mode_t kOwnerOnlyFile = S_IRUSR | S_IWUSR;

[[noreturn]] void Fail(const std::filesystem::path& path, const char* what) {
    throw System::Exception(std::string(what) + " " + path.string() + ": " + std::strerror(errno));
}

// Through a descriptor, so a path swapped for a link meanwhile is not the one changed. A path that
// names nothing is left so, unless `flags` creates it.
void Restrict(const std::filesystem::path& path, int flags, mode_t mode) {
    const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        if (errno == ENOENT && !(flags & O_CREAT)) return;
        Fail(path, "cannot open");
    }
    struct stat info {};
    const bool ok = ::fstat(fd, &info) == 0 && ((info.st_mode & 07777) == mode || ::fchmod(fd, mode) == 0);
    const int error = errno;
    // Closed before SQLite opens the file, so no lock of its is dropped.
    ::close(fd);
    errno = error;
    if (!ok) Fail(path, "cannot restrict");
}

}  // namespace

void PrepareOwnerOnlyFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder.parent_path().empty() ? "." : folder.parent_path(), error);
    if (!error && ::mkdir(folder.c_str(), kOwnerOnlyFolder) != 0 && errno != EEXIST)
        error = std::error_code(errno, std::generic_category());
    if (error)
        throw System::Exception("cannot create data folder " + folder.string() + ": " + error.message());
    Restrict(folder, O_RDONLY | O_DIRECTORY, kOwnerOnlyFolder);
}

void PrepareOwnerOnlyDatabase(const std::filesystem::path& file) {
    Restrict(file, O_RDWR | O_CREAT, kOwnerOnlyFile);
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        Restrict(file.string() + suffix, O_RDWR, kOwnerOnlyFile);
}

}  // namespace StandIns
