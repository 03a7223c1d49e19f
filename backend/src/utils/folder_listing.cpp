#include "utils/folder_listing.h"

#include <algorithm>
#include <filesystem>
#include <tuple>
#include <utility>

#include "platform/platform.h"
#include "utils/path.h"

namespace nex {
namespace fs = std::filesystem;

namespace {

// NTFS compares names by their upper-cased UTF-16 units; names equal that way (possible only
// where names are case-sensitive) are told apart as written, byte by byte.
bool name_less(const std::u16string& folded_a, std::string_view a, const std::u16string& folded_b,
               std::string_view b) {
    return std::tie(folded_a, a) < std::tie(folded_b, b);
}

}  // namespace

bool ntfs_name_less(std::string_view a, std::string_view b) {
    return name_less(platform::upper_case_units(a), a, platform::upper_case_units(b), b);
}

std::optional<std::vector<FolderEntry>> list_folder(std::string_view folder) {
    if (!platform::is_system_path(folder)) return std::nullopt;
    struct Listed {
        std::u16string folded;
        FolderEntry entry;
    };
    std::vector<Listed> listed;
    std::error_code error;
    fs::directory_iterator listing(platform::fs_path(folder), error);
    for (const fs::directory_iterator end; !error && listing != end; listing.increment(error)) {
        std::string name = platform::path_text(listing->path().filename());
        std::string path = join_path(folder, name);
        // The listing's own type, when it gave one, costs no look at the entry.
        std::error_code unknown;
        const fs::file_type type = listing->symlink_status(unknown).type();
        listed.push_back(
            {platform::upper_case_units(name), {std::move(name), std::move(path), type}});
    }
    if (error) return std::nullopt;
    std::sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
        return name_less(a.folded, a.entry.name, b.folded, b.entry.name);
    });
    std::vector<FolderEntry> entries;
    entries.reserve(listed.size());
    for (Listed& one : listed) entries.push_back(std::move(one.entry));
    return entries;
}

}  // namespace nex
