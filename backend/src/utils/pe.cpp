/*
 * Finds the version resource of a Windows image and hands its bytes to read_version_block.
 * read_headers checks the headers and keeps the section table with the place of the resource
 * directory, file_offset turns image addresses into file positions, and ResourceTree reads the
 * directories within the resource's declared size. read_version_resource chains them and gives up
 * at the first value that does not fit, which read_product_info answers with an empty ProductInfo.
 * Outside Windows, an ELF file takes its own branch first.
 */
#include "utils/pe.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/platform.h"
#include "utils/image_file.h"
#ifndef _WIN32
#include "utils/elf_version_section.h"
#endif

namespace nex {
namespace {

constexpr std::size_t kMaxSections = 96;  // the Windows loader refuses more
constexpr std::uint32_t kVersionType = 16;
constexpr std::uint32_t kHighBit = 0x80000000;  // named entry / subdirectory flag

struct Section {
    std::uint32_t rva, raw_size, raw_offset;
};

struct Image {
    std::vector<Section> sections;
    std::uint32_t resource_rva = 0, resource_size = 0;
};

// The file offset of `length` bytes at `rva`, when one section's file data holds all of them.
std::optional<std::uint64_t> file_offset(const Image& image, std::uint32_t rva,
                                         std::uint32_t length) {
    for (const Section& s : image.sections) {
        // Each subtraction follows the comparison that keeps it from wrapping; rva + length could
        // overflow 32 bits. With s.rva 0x1000 and raw_size 0x200, rva 0x1100 and length 0x100 just
        // fit and give raw_offset + 0x100, while length 0x101 is refused.
        if (rva >= s.rva && rva - s.rva <= s.raw_size && length <= s.raw_size - (rva - s.rva))
            return std::uint64_t{s.raw_offset} + (rva - s.rva);
    }
    return std::nullopt;
}

// DOS header, PE signature, COFF header, optional header (PE32+ or PE32) and section table.
std::optional<Image> read_headers(ImageFile& file) {
    const auto dos = file.read(0, 64);
    if (!dos || (*dos)[0] != 'M' || (*dos)[1] != 'Z') return std::nullopt;
    const std::uint64_t nt = u32(*dos, 0x3C);
    const auto coff = file.read(nt, 24);                            // signature and file header
    if (!coff || u32(*coff, 0) != 0x00004550) return std::nullopt;  // "PE\0\0"
    const std::size_t section_count = u16(*coff, 6);
    const std::size_t optional_size = u16(*coff, 20);
    if (section_count == 0 || section_count > kMaxSections) return std::nullopt;

    const auto optional = file.read(nt + 24, optional_size);
    // The size comes from the file and may be 0 or 1, too short for the two-byte magic read next.
    if (!optional || optional->size() < 2) return std::nullopt;
    std::size_t directories = 0;  // where the data directories start in the optional header
    switch (u16(*optional, 0)) {
        case 0x20B:
            directories = 112;
            break;
        case 0x10B:
            directories = 96;
            break;
        default:
            return std::nullopt;
    }
    constexpr std::size_t kResourceDirectory = 2;
    // The header must hold directory entry 2 whole: 112 + 3 * 8 = 136 bytes for PE32+, 120 for
    // PE32. The four bytes before the first entry count the directories, so that count must be at
    // least 3.
    if (optional->size() < directories + (kResourceDirectory + 1) * 8 ||
        u32(*optional, directories - 4) <= kResourceDirectory)
        return std::nullopt;

    Image image;
    image.resource_rva = u32(*optional, directories + kResourceDirectory * 8);
    image.resource_size = u32(*optional, directories + kResourceDirectory * 8 + 4);
    // The section table starts where the declared size of the optional header ends, not at a fixed
    // position.
    const auto table = file.read(nt + 24 + optional_size, section_count * 40);
    if (!table) return std::nullopt;
    for (std::size_t i = 0; i < section_count; ++i) {
        const View s = View(*table).subspan(i * 40, 40);
        image.sections.push_back({u32(s, 12), u32(s, 16), u32(s, 20)});
    }
    return image;
}

struct Entry {
    std::uint32_t name, data;
};

// The resource directory tree; every offset in it is relative to its start and stays inside it.
class ResourceTree {
public:
    ResourceTree(ImageFile& file, std::uint64_t offset, std::uint32_t size)
        : file_(file), offset_(offset), size_(size) {}

    std::optional<Bytes> read(std::uint32_t at, std::size_t length) const {
        // Testing `at` first keeps size_ - at from wrapping.
        if (at > size_ || length > size_ - at) return std::nullopt;
        return file_.read(offset_ + at, length);
    }

    std::optional<std::vector<Entry>> directory(std::uint32_t at) const {
        const auto header = read(at, 16);
        if (!header) return std::nullopt;
        // Named entries and numbered ones have separate counts but lie in one run, named first.
        // Both counts are 16 bits wide, and read refuses a run that leaves the resource.
        const std::size_t count = std::size_t{u16(*header, 12)} + u16(*header, 14);
        const auto raw = read(at + 16, count * 8);
        if (!raw) return std::nullopt;
        std::vector<Entry> entries;
        for (std::size_t i = 0; i < count; ++i)
            entries.push_back({u32(*raw, i * 8), u32(*raw, i * 8 + 4)});
        return entries;
    }

private:
    ImageFile& file_;
    std::uint64_t offset_;
    std::uint32_t size_;
};

// The bytes of the version resource: type 16, its first name, that name's first language. The walk
// has a fixed depth, so a directory that points back at itself cannot make it loop.
std::optional<Bytes> read_version_resource(ImageFile& file) {
    const auto image = read_headers(file);
    if (!image) return std::nullopt;
    const auto tree_offset = file_offset(*image, image->resource_rva, image->resource_size);
    if (!tree_offset) return std::nullopt;
    const ResourceTree tree(file, *tree_offset, image->resource_size);

    const auto types = tree.directory(0);
    if (!types) return std::nullopt;
    // A named type has the high bit set in its name field, so it cannot equal 16. The high bit of
    // data marks a subdirectory and is masked off to get its offset.
    const auto version = std::find_if(types->begin(), types->end(), [](const Entry& e) {
        return e.name == kVersionType && (e.data & kHighBit) != 0;
    });
    if (version == types->end()) return std::nullopt;
    const auto names = tree.directory(version->data & ~kHighBit);
    if (!names || names->empty() || (names->front().data & kHighBit) == 0) return std::nullopt;
    const auto languages = tree.directory(names->front().data & ~kHighBit);
    // The third level must point at a data entry, so here the high bit has to be clear.
    if (!languages || languages->empty() || (languages->front().data & kHighBit) != 0)
        return std::nullopt;

    const auto leaf = tree.read(languages->front().data, 16);
    if (!leaf) return std::nullopt;
    const std::uint32_t rva = u32(*leaf, 0), size = u32(*leaf, 4);
    // Unlike the directory offsets, the data entry holds an address in the image, so it goes
    // through the section table again and may lie outside the tree.
    const auto offset = file_offset(*image, rva, size);
    if (!offset) return std::nullopt;
    // The whole declared size had to fit in a section; only the read is capped.
    return file.read(*offset, std::min<std::size_t>(size, kMaxVersionBlock));
}

}  // namespace

ProductInfo read_product_info(std::string_view path) {
    if (!platform::is_system_path(path)) return {};
    ImageFile file(path);
#ifndef _WIN32
    if (is_elf(file)) {
        const auto section = read_elf_version_section(file);
        return section ? read_version_block(*section) : ProductInfo{};
    }
#endif
    const auto resource = read_version_resource(file);
    if (!resource) return {};
    return read_version_block(*resource);
}

}  // namespace nex
