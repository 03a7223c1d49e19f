// Copying one file's content into a new file the way the system copies fastest.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <system_error>

namespace nex::platform {

/// Told the length of each piece of content as it is written.
using CopiedBytes = std::function<void(std::uint64_t bytes)>;

/// Creates the file `to`, which must not exist yet, with the content of the regular file `from`
/// (links followed) and its permissions (on POSIX less the process's mask, as `cp` gives them);
/// `copied` (when set) hears of each piece written. The error on failure: another kind of file
/// than a regular one is refused before anything is created; a `to` that was created stays for
/// the caller to remove.
std::error_code copy_new_file(const std::filesystem::path& from, const std::filesystem::path& to,
                              const CopiedBytes& copied);

}  // namespace nex::platform
