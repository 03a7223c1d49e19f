#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/file_commit.h"

namespace nex::platform {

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

std::error_code copy_file_over(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
    return error;
}

}  // namespace nex::platform
