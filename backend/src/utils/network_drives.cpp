#include "utils/network_drives.h"

#include <algorithm>

#include "platform/platform.h"

namespace nex {
namespace {

bool lies_in_mount_point(std::string_view path, std::string_view point) {
    const std::string folder = normal_form(point, PathSyntax::Posix);
    const std::string entry = normal_form(path, PathSyntax::Posix);
    if (folder == "/") return entry.starts_with('/');
    return entry == folder || (entry.starts_with(folder) && entry[folder.size()] == '/');
}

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

std::vector<std::string> collect_network_drives() {
    std::optional<std::string> listing = platform::current().network_drive_listing();
    return listing ? scan_drive_designators(*listing) : std::vector<std::string>{};
}

bool is_network_path(std::string_view path, PathSyntax syntax) {
    if (path.starts_with("\\\\") || path.starts_with("//")) return true;
    if (syntax == PathSyntax::Windows) {
        const std::vector<std::string> drives = collect_network_drives();
        return std::any_of(drives.begin(), drives.end(),
                           [&](const std::string& drive) { return path.starts_with(drive); });
    }
    const std::vector<std::string> points = platform::current().network_mount_points();
    return std::any_of(points.begin(), points.end(),
                       [&](const std::string& point) { return lies_in_mount_point(path, point); });
}

}  // namespace nex
