/*
 * Lists a folder on the calling thread and, when asked, goes down into its subfolders by
 * recursion. One `Walk` is shared by the whole descent, so its set of canonical paths stops links
 * from looping. Of the folders that cannot be listed, only the top one is reported to the caller;
 * one further down leaves its entry without `children`.
 */
#include "shell/read_dir.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

#include "platform/platform.h"
#include "utils/folder_listing.h"

namespace nex::shell {
namespace {

namespace fs = std::filesystem;

struct Walk {
    bool recursive;
    std::set<fs::path> visited;  ///< Canonical folders already listed, so links cannot loop.
};

/// The entries of `folder`, or absent with the system's text in `error`.
std::optional<nlohmann::ordered_json> list(const fs::path& folder, Walk& walk, std::string& error) {
    std::error_code code;
    fs::path canonical = fs::canonical(folder, code);
    // Marked before the descent, so a link below that leads back here is found. If `canonical`
    // failed, the iterator's constructor overwrites `code`.
    if (!code) walk.visited.insert(canonical);

    std::vector<fs::path> children;
    fs::directory_iterator it(folder, code);
    for (fs::directory_iterator end; !code && it != end; it.increment(code)) {
        children.push_back(it->path());
    }
    // A failure midway drops the names read so far, so a partial list is not passed off as whole.
    if (code) {
        error = code.message();
        return std::nullopt;
    }
    std::sort(children.begin(), children.end(), [](const fs::path& a, const fs::path& b) {
        return ntfs_name_less(platform::path_text(a.filename()), platform::path_text(b.filename()));
    });

    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (const fs::path& child : children) {
        std::error_code status_code;
        const fs::file_status status = fs::status(child, status_code);
        // A dangling link is still listed, with both flags false.
        const bool is_directory = !status_code && fs::is_directory(status);
        nlohmann::ordered_json entry = {{"name", platform::path_text(child.filename())},
                                        {"path", platform::path_text(child)},
                                        {"isDirectory", is_directory},
                                        {"isFile", !status_code && fs::is_regular_file(status)}};
        if (walk.recursive && is_directory) {
            fs::path target = fs::canonical(child, status_code);
            std::string ignored;
            std::optional<nlohmann::ordered_json> nested;
            // A folder reached by two ways is listed once: with a folder `b` and then a link `c`
            // to it, `c` gets no `children`. An empty folder gets an empty array instead.
            if (!status_code && !walk.visited.contains(target)) nested = list(child, walk, ignored);
            if (nested) entry["children"] = std::move(*nested);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace

DirListing read_dir(std::string_view path, bool recursive) {
    Walk walk{recursive, {}};
    DirListing listing;
    if (!platform::is_system_path(path)) {
        listing.error = std::make_error_code(std::errc::invalid_argument).message();
        return listing;
    }
    listing.entries = list(platform::fs_path(path), walk, listing.error);
    return listing;
}

}  // namespace nex::shell
