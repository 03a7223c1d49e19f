// The size of a folder tree as the executable cache compares it: the folders where programs
// write their logs do not count, so a program that logs never looks changed.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace nex {

/// Whether what lies below a folder named `name` counts: false for "logs" and "APPLOGS" only.
bool counts_in_folder_size(std::string_view name);

/// The sum of the lengths of the files below `folder`. Every folder named exactly "logs" or
/// "APPLOGS" (byte for byte, at any depth) counts 0 with its contents; a link, to a file or to a
/// folder, counts its own length and is not followed. Absent when a folder cannot be listed or an
/// entry's metadata cannot be read.
std::optional<std::uint64_t> folder_size(std::string_view folder);

}  // namespace nex
