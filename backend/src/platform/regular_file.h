// Reading a file only when it is a regular one: a named pipe waits for ever for a writer, and a
// device or a socket may never end, so any of them is refused before a byte is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <utility>

namespace nex::platform {

/// The reason given for an entry that exists but is not a regular file: "not a regular file".
std::error_code not_a_regular_file();

/// A regular file open for reading.
class RegularFile {
public:
    /// Opens `file` (links followed) for reading. A folder fails with is_a_directory, any other
    /// entry that is not a regular file with not_a_regular_file(), before it is opened.
    static RegularFile open(const std::filesystem::path& file, std::error_code& error);

    RegularFile(RegularFile&& other) noexcept
        : handle_(std::exchange(other.handle_, kNone)), size_(other.size_) {}
    RegularFile& operator=(RegularFile&& other) noexcept {
        if (this != &other) {
            close();
            handle_ = std::exchange(other.handle_, kNone);
            size_ = other.size_;
        }
        return *this;
    }
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile() { close(); }

    bool is_open() const { return handle_ != kNone; }
    /// The file's length when it was opened.
    std::uint64_t size() const { return size_; }

    /// Reads up to `length` bytes at `offset` into `buffer`: the count read, 0 at the end of the
    /// file or on failure (then `error` is set).
    std::size_t read_at(std::uint64_t offset, char* buffer, std::size_t length,
                        std::error_code& error);

private:
    static constexpr std::intptr_t kNone = -1;  ///< Also the systems' own invalid handle.
    RegularFile(std::intptr_t handle, std::uint64_t size) : handle_(handle), size_(size) {}
    void close();
    std::intptr_t handle_ = kNone;
    std::uint64_t size_ = 0;
};

}  // namespace nex::platform
