/*
 * Creates or opens storage paths and narrows their permission bits to the owner, throwing
 * StorageException when that cannot be done. Folders and files are opened first and the descriptor
 * goes to Tighten, so the object whose kind, owner and mode are checked is the very one that is
 * changed, even if the path is renamed meanwhile. The database function creates the main file,
 * then narrows whichever SQLite companion files already exist.
 */
#include "engine/storage/owner_only.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/log.h"
#include "engine/storage/storage_exception.h"

namespace Engine::Storage {

namespace {
constexpr mode_t kFileMode = S_IRUSR | S_IWUSR;
constexpr mode_t kFolderMode = S_IRWXU;

[[noreturn]] void FailWithErrno(const std::filesystem::path& path, const char* what) {
    throw StorageException(path.string() + ": " + what + " failed: " + std::strerror(errno));
}

// Closes on every path out, so a throw leaves no descriptor behind.
class Descriptor {
  public:
    explicit Descriptor(int fd) : _fd(fd) {}
    ~Descriptor() {
        if (_fd >= 0) ::close(_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return _fd; }

  private:
    int _fd;
};

void Tighten(int fd, const std::filesystem::path& path, mode_t wanted, bool (*isKind)(mode_t),
             const char* kind) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) FailWithErrno(path, "reading the mode");
    if (!isKind(info.st_mode) || info.st_uid != ::geteuid())
        throw StorageException(path.string() + " is not a " + kind + " of this user");
    // The mask takes in the set-id and sticky bits, so 02700 differs from a wanted 0700 just as
    // 0755 does.
    if ((info.st_mode & 07777) == wanted) return;
    if (::fchmod(fd, wanted) != 0) FailWithErrno(path, "restricting the mode");
    Debug::LogWarning("[Storage] " + path.string() + " was accessible to others; restricted it to its owner");
}

bool IsFolder(mode_t mode) {
    return S_ISDIR(mode);
}
bool IsRegular(mode_t mode) {
    return S_ISREG(mode);
}

void TightenIfPresent(const std::filesystem::path& file) {
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO; Tighten then
    // rejects it by kind.
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (fd.Get() < 0) {
        if (errno == ENOENT) return;
        FailWithErrno(file, "opening");
    }
    Tighten(fd.Get(), file, kFileMode, &IsRegular, "regular file");
}
}  // namespace

void PrepareOwnerOnlyFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (folder.has_parent_path()) {
        std::filesystem::create_directories(folder.parent_path(), ec);
        if (ec)
            throw StorageException("cannot create " + folder.parent_path().string() + ": " + ec.message());
    }
    // An existing entry is accepted here because the open and Tighten below decide whether it is a
    // folder of this user.
    if (::mkdir(folder.c_str(), kFolderMode) != 0 && errno != EEXIST) FailWithErrno(folder, "creating");
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.Get() < 0) {
        if (errno == ENOTDIR || errno == ELOOP)
            throw StorageException(folder.string() + " exists and is not a folder");
        FailWithErrno(folder, "opening");
    }
    Tighten(fd.Get(), folder, kFolderMode, &IsFolder, "folder");
}

// The mode is given in the call that creates the file, so it is never readable by others, not
// even for a moment.
void PrepareOwnerOnlyFile(const std::filesystem::path& file) {
    // Without O_EXCL or O_TRUNC an existing file is opened with its content kept. The mode
    // argument counts only for a new file, so an old one depends on Tighten.
    Descriptor fd(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, kFileMode));
    if (fd.Get() < 0) FailWithErrno(file, "opening");
    Tighten(fd.Get(), file, kFileMode, &IsRegular, "regular file");
    // Closed before SQLite opens the file: closing a second descriptor later would drop SQLite's
    // POSIX locks on it.
}

void PrepareOwnerOnlyDatabase(const std::filesystem::path& file) {
    PrepareOwnerOnlyFile(file);
    // Absent companions are left for SQLite, which creates them with the permissions of the main
    // file. That is why the main file is prepared first.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::filesystem::path companion = file;
        companion += suffix;
        TightenIfPresent(companion);
    }
}

}  // namespace Engine::Storage
