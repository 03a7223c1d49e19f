// Replacing a file's content so that a crash, a full disk or a killed process leaves the old
// content or the new one, never a part.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace nex {

struct WriteFailure {
    bool creating = false;  ///< The temporary file could not even be created.
    std::error_code error;
};

/// Writes `bytes` to a temporary file beside `target`, makes it durable, renames it over `target`
/// in one step and flushes the folder's names. A link keeps pointing at its file, which gets the
/// content. A file this process may not write is left as it is, like any other failure. On failure
/// `target` is as it was and the temporary file is gone; a process killed midway leaves `target` as
/// it was too, and the temporary file to the next write, which removes it.
std::optional<WriteFailure> write_atomically(std::filesystem::path target, std::string_view bytes);

}  // namespace nex
