#include "utils/network_drives.h"

#include <algorithm>

#include "platform/platform.h"

namespace nex {
namespace {

// Whether `path` is `folder` or lies below it, both compared in normal form.
bool lies_in(std::string_view path, std::string_view folder_path, PathSyntax syntax) {
    const std::string folder = normal_form(folder_path, syntax);
    const std::string entry = normal_form(path, syntax);
    if (folder.empty() || !entry.starts_with(folder)) return false;
    // A root keeps its separator in normal form (/ or C:\), any other folder has none at its end.
    return entry.size() == folder.size() || folder.back() == path_separator(syntax) ||
           entry[folder.size()] == path_separator(syntax);
}

#ifdef NEX_TEST_HOOKS
// Test builds: the folders of NEX_TEST_NETWORK_FOLDERS (absolute paths separated by the system's
// list separator, ':' or ';') play network drives, so the cache runs end to end without a server.
bool in_test_network_folder(platform::Platform& os, std::string_view path, PathSyntax syntax) {
    const auto folders = os.environment("NEX_TEST_NETWORK_FOLDERS").value;
    if (!folders) return false;
    const char separator = syntax == PathSyntax::Windows ? ';' : ':';
    std::string_view rest{*folders};
    while (!rest.empty()) {
        const auto end = rest.find(separator);
        const std::string_view folder = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (is_absolute_path(folder, syntax) && lies_in(path, folder, syntax)) return true;
    }
    return false;
}
#endif

}  // namespace

std::vector<std::string> scan_drive_designators(std::string_view listing) {
    // The listing is read as UTF-8 with U+FFFD for invalid sequences. A lossy decoding never takes
    // an ASCII byte into a replacement, so the bytes themselves give the same designators.
    std::vector<std::string> drives;
    for (std::size_t i = 0; i + 1 < listing.size(); ++i) {
        if (listing[i] >= 'A' && listing[i] <= 'Z' && listing[i + 1] == ':') {
            drives.emplace_back(listing.substr(i, 2));
            ++i;
        }
    }
    return drives;
}

std::vector<std::string> collect_network_drives(platform::Platform& os) {
    std::optional<std::string> listing = os.network_drive_listing();
    return listing ? scan_drive_designators(*listing) : std::vector<std::string>{};
}

bool is_network_path(platform::Platform& os, std::string_view path, PathSyntax syntax) {
    if (path.starts_with("\\\\") || path.starts_with("//")) return true;
#ifdef NEX_TEST_HOOKS
    if (in_test_network_folder(os, path, syntax)) return true;
#endif
    if (syntax == PathSyntax::Windows) {
        const std::vector<std::string> drives = collect_network_drives(os);
        return std::any_of(drives.begin(), drives.end(),
                           [&](const std::string& drive) { return path.starts_with(drive); });
    }
    const std::vector<std::string> points = os.network_mount_points();
    return std::any_of(points.begin(), points.end(), [&](const std::string& point) {
        return lies_in(path, point, PathSyntax::Posix);
    });
}

}  // namespace nex
