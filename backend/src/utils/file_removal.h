// Removing a file, or a folder with everything below it.
#pragma once

#include <string_view>
#include <system_error>

namespace nex {

/// Removes the file (or link) at `path`. False for any failure, a missing entry or a folder,
/// without a message.
bool delete_file(std::string_view path);

/// Removes the folder `path` with everything below it (links removed, never followed). The error
/// when something could not be removed; none when it is gone, or was never there.
std::error_code remove_folder(std::string_view path);

}  // namespace nex
