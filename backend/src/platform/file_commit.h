// Putting a newly written file in place of another so that a crash of the program or of the
// machine leaves the old content or the new one, never a part.
#pragma once

#include <filesystem>
#include <system_error>

namespace nex::platform {

/// Writes the system's buffered data of the file at `file` to the disk; the error on failure.
std::error_code sync_to_disk(const std::filesystem::path& file);

/// Puts the file `from` in place of `to` in one step (same volume). A file already at `to` is
/// replaced in a way that keeps what it holds beside its content: on POSIX its mode, and its
/// owner and group where the process may give them; on Windows its attributes and its own
/// access-control list. The error on failure, `to` then unchanged.
std::error_code replace_file(const std::filesystem::path& from, const std::filesystem::path& to);

/// Copies the content of the file `from` to `to`, replacing a file there; the error on failure.
std::error_code copy_file_over(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace nex::platform
