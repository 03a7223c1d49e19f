/*
 * Adds up file lengths depth first. A folder that fails at any depth makes the whole result
 * absent, so a partial sum is never returned.
 */
#include "utils/folder_size.h"

#include "platform/platform.h"
#include "utils/file_fault.h"

namespace nex {

bool counts_in_folder_size(std::string_view name) {
    return name != "logs" && name != "APPLOGS";
}

namespace {

std::optional<std::uint64_t> tree_size(const std::filesystem::path& folder) {
    if (injected_file_fault(FileStep::Measure, folder)) return std::nullopt;
    const auto entries = platform::list_entries(folder);
    if (!entries) return std::nullopt;
    std::uint64_t total = 0;
    for (const auto& entry : *entries) {
        if (!entry.is_folder) {
            total += entry.length;
        } else if (counts_in_folder_size(platform::path_text(entry.name))) {
            const auto below = tree_size(folder / entry.name);
            if (!below) return std::nullopt;
            total += *below;
        }
    }
    return total;
}

}  // namespace

std::optional<std::uint64_t> folder_size(std::string_view folder) {
    // The name filter is asked only about folders below the start, so a start folder named "logs"
    // is itself measured.
    return tree_size(platform::fs_path(folder));
}

}  // namespace nex
