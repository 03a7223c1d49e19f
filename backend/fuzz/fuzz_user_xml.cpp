// The per-user file reader on any file, as the project discovery reads it: the text decoded with
// its fallback, parsed, then its two tags; never a crash.
#include "memory_file.h"
#include "state/project.h"
#include "utils/text_file.h"
#include "utils/xml.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const nex::TextRead read = nex::read_text_file(nex::fuzz::memory_file_with(data, size));
    if (!read.text) return 0;
    if (const auto document = nex::parse_xml(*read.text)) (void)nex::read_kvuser(*document);
    return 0;
}
