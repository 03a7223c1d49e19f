// The scans of the system's network listings: the connection listing's drive designators (each
// one upper-case letter and a colon, found in the listing in that order) and the network mount
// points of a mount table; never a crash.
#include <cstdlib>
#include <string_view>

#include "platform/platform_posix.h"
#include "utils/network_drives.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view listing(reinterpret_cast<const char*>(data), size);
    std::size_t from = 0;
    for (const std::string& drive : nex::scan_drive_designators(listing)) {
        if (drive.size() != 2 || drive[0] < 'A' || drive[0] > 'Z' || drive[1] != ':') std::abort();
        from = listing.find(drive, from);
        if (from == std::string_view::npos) std::abort();
        from += drive.size();
    }
    for (const std::string& point : nex::platform::posix::network_mounts_in(listing)) {
        if (point.size() > size) std::abort();
    }
    return 0;
}
