#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/file_commit.h"

namespace nex::platform {

namespace {

// A file is made and held under a shared lock of its folder and checked under an exclusive one:
// a check never meets a file between its creation and its hold, which it would take for a killed
// process's leftover and remove under its owner. Where the folder cannot be locked, unguarded.
class FolderLock {
public:
    FolderLock(const std::filesystem::path& file, int operation) {
        const std::filesystem::path folder = file.parent_path();
        fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ >= 0) ::flock(fd_, operation);
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_;
};

}  // namespace

// The hold is an exclusive lock on the file's open description: the system drops it when the
// process ends, even by SIGKILL.
HeldFile HeldFile::create(const std::filesystem::path& file, std::error_code& error) {
    const FolderLock making(file, LOCK_SH);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = {errno, std::generic_category()};
        return HeldFile(kNone);
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        // Only a check of is_abandoned, where the folder has no lock, can hold a file just made,
        // for a moment: wait for it, or the file would stay unheld and be taken for abandoned.
        ::flock(fd, LOCK_EX);
    }
    // Otherwise a file system without locks: the file is written unheld.
    error.clear();
    return HeldFile(fd);
}

void HeldFile::release() {
    if (handle_ != kNone) ::close(static_cast<int>(handle_));
    handle_ = kNone;
}

bool is_abandoned(const std::filesystem::path& file) {
    const FolderLock checking(file, LOCK_EX);
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

std::error_code check_writable(const std::filesystem::path& file) {
    if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0 || errno == ENOENT) return {};
    return {errno, std::generic_category()};
}

std::error_code sync_to_disk(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return {errno, std::generic_category()};
    std::error_code error;
    if (::fsync(fd) != 0) error = {errno, std::generic_category()};
    ::close(fd);
    return error;
}

std::error_code replace_file(const std::filesystem::path& from, const std::filesystem::path& to) {
    struct stat old {};
    if (::stat(to.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        // The owner first: giving it away clears the set-user and set-group bits.
        if (::chown(from.c_str(), old.st_uid, old.st_gid) != 0 &&
            ::chown(from.c_str(), static_cast<uid_t>(-1), old.st_gid) != 0) {
            // Neither may be given: the new file stays the process's own.
        }
        ::chmod(from.c_str(), old.st_mode & 07777);
    }
    if (std::rename(from.c_str(), to.c_str()) != 0) return {errno, std::generic_category()};
    return {};
}

std::error_code sync_folder(const std::filesystem::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return {errno, std::generic_category()};
    std::error_code error;
    // Some file systems cannot flush a folder and say so; the rename is then as durable as they
    // make it.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) {
        error = {errno, std::generic_category()};
    }
    ::close(fd);
    return error;
}

}  // namespace nex::platform
