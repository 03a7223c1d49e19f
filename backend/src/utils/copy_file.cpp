#include "utils/copy_file.h"

#include <filesystem>

#include "platform/error_report.h"
#include "platform/file_commit.h"
#include "platform/file_copy.h"
#include "platform/platform.h"
#include "utils/parent_folder.h"
#include "utils/path.h"
#include "utils/path_queries.h"
#include "utils/temporary_name.h"

namespace nex {
namespace fs = std::filesystem;

bool copy_file(std::string_view source, std::string_view destination) {
    const auto failed = [&](const std::string& reason) {
        report_error("Could not copy file " + std::string(source) + " to " +
                     std::string(destination) + " : " + reason);
        return false;
    };
    if (!platform::is_system_path(source) || !platform::is_system_path(destination)) {
        return failed(std::make_error_code(std::errc::invalid_argument).message());
    }
    if (!make_parent_folder(destination, "Could not find parent of " + std::string(destination),
                            "Could not create directory ")) {
        return false;
    }
    // Copied beside, then put in place in one step: a program started meanwhile on the folder
    // finds the old file or the new one, never a part.
    const fs::path target = platform::fs_path(destination);
    const fs::path copy = temporary_beside(target, ".tmp");
    std::error_code error = platform::copy_new_file(platform::fs_path(source), copy, {});
    if (!error) error = platform::replace_file(copy, target);
    if (error) {
        std::error_code ignored;
        fs::remove(copy, ignored);
        return failed(error.message());
    }
    return true;
}

std::optional<std::string> copy_image_into_root(std::string_view picture_path,
                                                std::optional<std::string> root_folder) {
    if (!root_folder || !platform::is_system_path(picture_path)) return std::nullopt;
    std::error_code error;
    if (!fs::is_regular_file(fs::status(platform::fs_path(picture_path), error))) {
        return std::nullopt;
    }
    // Only the picture's own name is used, and only a plain one, so the copy lands directly in
    // the root folder.
    const auto name = last_name(picture_path);
    const auto stem = file_stem(picture_path);
    const auto extension = file_extension(picture_path);
    if (!name || !stem || stem->empty() || !extension || extension->empty() ||
        !is_plain_name(*name)) {
        return std::nullopt;
    }
    std::string candidate = join_path(*root_folder, *name);
    for (unsigned counter = 1; path_exists(candidate); ++counter) {
        candidate =
            join_path(*root_folder, *stem + "_" + std::to_string(counter) + "." + *extension);
    }
    if (!copy_file(picture_path, candidate)) return std::nullopt;
    return candidate;
}

}  // namespace nex
