// Whether a path lies on a network share or a mapped network drive.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "utils/path.h"

namespace nex {

/// Every upper-case drive designator ("A:" to "Z:") of a listing of network connections, left to
/// right, whatever the state of the connection.
std::vector<std::string> scan_drive_designators(std::string_view listing);

/// The drive designators of the system's listing of network connections; none when it cannot be
/// obtained. Starts one listing process.
std::vector<std::string> collect_network_drives(platform::Platform& os);

/// True for a path beginning with two separators (\\ or //), without starting anything. Otherwise,
/// Windows: the path begins with a drive of the listing (byte for byte, so z:\ never matches);
/// Posix: the path lies in a mount point of a network file system.
bool is_network_path(platform::Platform& os, std::string_view path,
                     PathSyntax syntax = kHostSyntax);

}  // namespace nex
