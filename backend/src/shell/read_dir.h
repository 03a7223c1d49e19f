// The page interface's folder listing (`fs.readDir`).
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace nex::shell {

struct DirListing {
    std::optional<nlohmann::ordered_json> entries;  ///< The array of entries, or absent on failure.
    std::string error;                              ///< Why the folder could not be listed.
};

/// Lists the folder `path` (a bridge path text): one `{name, path, isDirectory, isFile}` per
/// entry, in NTFS name order, links followed. With `recursive`, each folder entry also holds
/// `children`, its own listing; a folder reached again through a link, or one that cannot be
/// listed, has no children. Blocking: call it off the main thread.
DirListing read_dir(std::string_view path, bool recursive);

}  // namespace nex::shell
