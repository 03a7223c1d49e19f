// The project file reader on any file: never a crash; it answers the texts or its failure text.
#include <cstdlib>

#include "memory_file.h"
#include "utils/xml.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const nex::ProjectXmlRead read =
        nex::read_project_info(nex::fuzz::memory_file_with(data, size));
    if (read.info.has_value() == !read.error.empty()) std::abort();
    return 0;
}
