// A folder's entries in the order in which NTFS lists them, the one listing order of the program.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nex {

/// One entry of a folder's listing.
struct FolderEntry {
    std::string name;  ///< The entry's own name, UTF-8.
    std::string path;  ///< The listed folder's path joined with the name, as text.
    /// Its own type, a link not followed, as the listing gave it (or as looked up when it gave
    /// none); none when it could not be told.
    std::filesystem::file_type type = std::filesystem::file_type::none;
};

/// NTFS name order: compared without regard to case first, then as written.
bool ntfs_name_less(std::string_view a, std::string_view b);

/// The entries of `folder` (used as given) in NTFS name order; absent when it cannot be listed.
std::optional<std::vector<FolderEntry>> list_folder(std::string_view folder);

}  // namespace nex
