// The pure parts of the Linux implementation, apart so that the tests reach them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nex::platform::posix {

/// The mount points of network file systems (cifs, nfs, sshfs...) listed in a text in the form of
/// /proc/self/mounts, in order, with their octal escapes (`\040` for a blank...) decoded.
std::vector<std::string> network_mounts_in(std::string_view mounts);

}  // namespace nex::platform::posix
