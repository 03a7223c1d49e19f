#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/file_copy.h"

namespace nex::platform {
namespace {

// Large enough to keep the system calls few, small enough for the progress of a large file.
constexpr std::size_t kPiece = 8 << 20;

std::error_code last_error() {
    return {errno, std::generic_category()};
}

// Closes the descriptor when the copy ends, however it ends.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    /// Closes now; the error of a close that failed (a write the system could not finish).
    std::error_code close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) != 0 ? last_error() : std::error_code{};
    }

private:
    int fd_;
};

// How the content moves, fastest first; a file system that refuses one hands over to the next.
enum class Mover { CopyRange, SendFile, ReadWrite };

// The answers that mean "not between these two files" rather than a failed copy; a sandbox that
// forbids the call answers EPERM.
bool refused(int error) {
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP ||
           error == ENOTSUP || error == EPERM;
}

// Writes the whole of `bytes`; the count written, or -1 with errno set.
ssize_t write_all(int out, const char* bytes, ssize_t count) {
    for (ssize_t written = 0; written < count;) {
        const ssize_t n = ::write(out, bytes + written, static_cast<std::size_t>(count - written));
        if (n < 0 && errno != EINTR) return -1;
        if (n > 0) written += n;
    }
    return count;
}

// One piece moved from `in` to `out`: its length, 0 at the end of `in`, or -1 with errno set.
ssize_t move_piece(Mover mover, int in, int out, std::vector<char>& buffer) {
    switch (mover) {
        case Mover::CopyRange:
            return ::copy_file_range(in, nullptr, out, nullptr, kPiece, 0);
        case Mover::SendFile:
            return ::sendfile(out, in, nullptr, kPiece);
        case Mover::ReadWrite:
            break;
    }
    if (buffer.empty()) buffer.resize(1 << 20);
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    return n > 0 ? write_all(out, buffer.data(), n) : n;
}

std::error_code move_content(int in, int out, const CopiedBytes& copied) {
    Mover mover = Mover::CopyRange;
    std::vector<char> buffer;
    bool moved_any = false;
    for (;;) {
        const ssize_t n = move_piece(mover, in, out, buffer);
        if (n == 0) return {};
        if (n > 0) {
            moved_any = true;
            if (copied) copied(static_cast<std::uint64_t>(n));
            continue;
        }
        if (errno == EINTR) continue;
        // Only before the first byte: once one has moved, these files take this way.
        if (moved_any || mover == Mover::ReadWrite || !refused(errno)) return last_error();
        mover = mover == Mover::CopyRange ? Mover::SendFile : Mover::ReadWrite;
    }
}

}  // namespace

std::error_code copy_new_file(const std::filesystem::path& from, const std::filesystem::path& to,
                              const CopiedBytes& copied) {
    // Not blocking: a named pipe would wait for a writer before its kind is known. The flag does
    // nothing to a regular file.
    Descriptor in{::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (in.get() < 0) return last_error();
    struct stat info {};
    if (::fstat(in.get(), &info) != 0) return last_error();
    if (!S_ISREG(info.st_mode)) return std::make_error_code(std::errc::not_supported);
    Descriptor out{
        ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 07777)};
    if (out.get() < 0) return last_error();
    if (const auto error = move_content(in.get(), out.get(), copied)) return error;
    return out.close();
}

}  // namespace nex::platform
