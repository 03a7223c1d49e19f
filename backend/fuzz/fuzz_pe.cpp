// The version reader on any file: never a crash, and a text it answers is valid UTF-8.
#include <cstdlib>

#include "memory_file.h"
#include "utils/encoding.h"
#include "utils/pe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const nex::ProductInfo info = nex::read_product_info(nex::fuzz::memory_file_with(data, size));
    for (const auto& text : {info.name, info.version}) {
        if (text && nex::first_invalid_utf8(*text)) std::abort();
    }
    return 0;
}
