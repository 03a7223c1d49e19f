#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/regular_file.h"

namespace nex::platform {
namespace {

std::error_code last_error() {
    return {errno, std::generic_category()};
}

// The kind of file behind `mode`, as an error: none for a regular file.
std::error_code kind_error(mode_t mode) {
    if (S_ISREG(mode)) return {};
    if (S_ISDIR(mode)) return std::make_error_code(std::errc::is_a_directory);
    return not_a_regular_file();
}

}  // namespace

RegularFile RegularFile::open(const std::filesystem::path& file, std::error_code& error) {
    // Told by its name first, so that a device is never opened; then by the file opened, in case
    // the name changed meanwhile. Not blocking: a named pipe would wait for a writer in the open.
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        error = last_error();
        return {kNone, 0};
    }
    if ((error = kind_error(info.st_mode))) return {kNone, 0};
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = last_error();
        return {kNone, 0};
    }
    RegularFile opened{fd, 0};
    if (::fstat(fd, &info) != 0) {
        error = last_error();
        return {kNone, 0};
    }
    if ((error = kind_error(info.st_mode))) return {kNone, 0};
    opened.size_ = static_cast<std::uint64_t>(info.st_size);
    return opened;
}

std::size_t RegularFile::read_at(std::uint64_t offset, char* buffer, std::size_t length,
                                 std::error_code& error) {
    for (;;) {
        const ssize_t n =
            ::pread(static_cast<int>(handle_), buffer, length, static_cast<off_t>(offset));
        if (n >= 0) {
            error.clear();
            return static_cast<std::size_t>(n);
        }
        if (errno != EINTR) {
            error = last_error();
            return 0;
        }
    }
}

void RegularFile::close() {
    if (handle_ != kNone) ::close(static_cast<int>(handle_));
    handle_ = kNone;
}

}  // namespace nex::platform
