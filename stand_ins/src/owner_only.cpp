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

// Through the descriptor, so a file swapped for a link meanwhile is not the one changed.
void Restrict(int fd, const std::filesystem::path& path, mode_t mode) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) Fail(path, "cannot read the mode of");
    if ((info.st_mode & 07777) != mode && ::fchmod(fd, mode) != 0) Fail(path, "cannot restrict");
}

}  // namespace

void PrepareOwnerOnlyFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder.parent_path().empty() ? "." : folder.parent_path(), error);
    if (!error && ::mkdir(folder.c_str(), kOwnerOnlyFolder) != 0 && errno != EEXIST)
        error = std::error_code(errno, std::generic_category());
    if (error)
        throw System::Exception("cannot create data folder " + folder.string() + ": " + error.message());
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) Fail(folder, "cannot open data folder");
    try {
        Restrict(fd, folder, kOwnerOnlyFolder);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

void PrepareOwnerOnlyDatabase(const std::filesystem::path& file) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::filesystem::path path = file.string() + suffix;
        const int flags = O_RDWR | O_NOFOLLOW | O_CLOEXEC | (*suffix ? 0 : O_CREAT);
        const int fd = ::open(path.c_str(), flags, kOwnerOnlyFile);
        if (fd < 0) {
            if (errno == ENOENT) continue;
            Fail(path, "cannot open");
        }
        try {
            Restrict(fd, path, kOwnerOnlyFile);
        } catch (...) {
            ::close(fd);
            throw;
        }
        // SQLite has not opened the file yet, so closing drops none of its locks.
        ::close(fd);
    }
}

}  // namespace StandIns
