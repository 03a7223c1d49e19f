/*
 * Creates the folders above a path and reports a failure itself, so a caller only tests the
 * result.
 */
#include "utils/parent_folder.h"

#include <filesystem>

#include "platform/error_report.h"
#include "platform/platform.h"
#include "utils/path.h"

namespace nex {

bool make_parent_folder(std::string_view path, const std::string& no_parent,
                        const std::string& cannot_create) {
    const auto parent = parent_of(path);
    if (!parent) {
        report_error(no_parent);
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(platform::fs_path(*parent), error);
    // The call also returns false when the folder already exists, so only `error` tells a failure.
    if (error) {
        report_error(cannot_create + *parent + " : " + error.message());
        return false;
    }
    return true;
}

}  // namespace nex
