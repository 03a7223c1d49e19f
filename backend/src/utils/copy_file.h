// Copying one file into place: over a file of the same name, or beside the pictures of a root
// under a name that is still free.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nex {

/// Copies the file `source` to `destination`, replacing a file there and creating the missing
/// folders above it. False on failure, explained on standard error.
bool copy_file(std::string_view source, std::string_view destination);

/// Copies the picture `picture_path` (a file) into `root_folder` under its own name, or under the
/// name's stem followed by _1, _2... when the name is taken. The new file's full path; absent when
/// there is no root folder, the picture is not a file, its name lacks a stem or an extension, or
/// the copy failed (explained on standard error).
std::optional<std::string> copy_image_into_root(std::string_view picture_path,
                                                std::optional<std::string> root_folder);

}  // namespace nex
