/*
 * Removes a single file after looking at the entry itself, or a whole tree once the installed
 * fault lets the step pass.
 */
#include "utils/file_removal.h"

#include <filesystem>

#include "platform/platform.h"
#include "utils/file_fault.h"

namespace nex {
namespace fs = std::filesystem;

bool delete_file(std::string_view path) {
    if (!platform::is_system_path(path)) return false;
    const fs::path file = platform::fs_path(path);
    std::error_code error;
    const auto status = fs::symlink_status(file, error);
    // fs::remove would also take an empty folder.
    if (error || !fs::exists(status) || fs::is_directory(status)) return false;
    // A false result without an error means that the entry vanished after its status was read,
    // which counts as a failure too.
    return fs::remove(file, error) && !error;
}

std::error_code remove_folder(std::string_view path) {
    const fs::path folder = platform::fs_path(path);
    std::error_code error = injected_file_fault(FileStep::Remove, folder);
    if (!error) fs::remove_all(folder, error);
    return error;
}

}  // namespace nex
