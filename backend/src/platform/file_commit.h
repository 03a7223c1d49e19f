// Putting a newly written file in place of another so that a crash of the program or of the
// machine leaves the old content or the new one, never a part.
#pragma once

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <utility>

namespace nex::platform {

/// A new file that this process is writing: while the object lives, every other process sees the
/// file as in use (is_abandoned answers false), and a process that ends, however it ends, lets it
/// go. So a save can tell another save's temporary file from one left by a save that was killed.
class HeldFile {
public:
    /// Creates `file`, which must not exist yet, and holds it; the error on failure.
    static HeldFile create(const std::filesystem::path& file, std::error_code& error);

    HeldFile(HeldFile&& other) noexcept : handle_(std::exchange(other.handle_, kNone)) {}
    HeldFile& operator=(HeldFile&& other) noexcept {
        if (this != &other) {
            release();
            handle_ = std::exchange(other.handle_, kNone);
        }
        return *this;
    }
    ~HeldFile() { release(); }

    /// Lets the file go before the object ends.
    void release();

private:
    static constexpr std::intptr_t kNone = -1;  ///< Also the systems' own invalid handle.
    explicit HeldFile(std::intptr_t handle) : handle_(handle) {}
    std::intptr_t handle_;
};

/// Whether the file at `file` exists and no process holds it (see HeldFile). False whenever that
/// cannot be known.
bool is_abandoned(const std::filesystem::path& file);

/// Whether this process may write the file at `file`, asked as the system decides for a write (on
/// POSIX by the effective user's rights, so root may; on Windows by the read-only attribute). A
/// replacement needs only the folder's right, so a file the user may not write is refused here.
/// None when it may be written or does not exist; else the error.
std::error_code check_writable(const std::filesystem::path& file);

/// Writes the system's buffered data of the file at `file` to the disk; the error on failure.
std::error_code sync_to_disk(const std::filesystem::path& file);

/// Puts the file `from` in place of `to` in one step (same volume). A file already at `to` is
/// replaced in a way that keeps what it holds beside its content: on POSIX its mode, and its
/// owner and group where the process may give them; on Windows its attributes and its own
/// access-control list. The error on failure, `to` then unchanged.
std::error_code replace_file(const std::filesystem::path& from, const std::filesystem::path& to);

/// Writes the names of the folder `folder` to the disk, so that a file just renamed into it keeps
/// its new name through a power cut (POSIX; on Windows the rename itself is written through).
std::error_code sync_folder(const std::filesystem::path& folder);

}  // namespace nex::platform
