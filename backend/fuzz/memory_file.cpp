/*
 * Keeps one in-memory file for the whole process, refills it with each input and answers its
 * /proc/self/fd path.
 */
#include "memory_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

namespace nex::fuzz {

const std::string& memory_file_with(const std::uint8_t* data, std::size_t size) {
    static const int fd = ::memfd_create("nex-fuzz-input", MFD_CLOEXEC);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    // Emptying the file first drops the tail of a longer earlier input.
    if (fd < 0 || ::ftruncate(fd, 0) != 0) std::abort();
    for (std::size_t done = 0; done < size;) {
        const auto wrote = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (wrote <= 0) std::abort();
        done += static_cast<std::size_t>(wrote);
    }
    return path;
}

}  // namespace nex::fuzz
