#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/file_commit.h"

namespace nex::platform {

// The hold is an exclusive lock on the file's open description: the system drops it when the
// process ends, even by SIGKILL.
HeldFile HeldFile::create(const std::filesystem::path& file, std::error_code& error) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = {errno, std::generic_category()};
        return HeldFile(kNone);
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // A folder whose file system has no locks: the file is written unheld.
    }
    error.clear();
    return HeldFile(fd);
}

void HeldFile::release() {
    if (handle_ != kNone) ::close(static_cast<int>(handle_));
    handle_ = kNone;
}

bool is_abandoned(const std::filesystem::path& file) {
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
