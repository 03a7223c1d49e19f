#include "utils/pe.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <span>
#include <vector>

#include "platform/platform.h"
#include "utils/encoding.h"

namespace nex {
namespace {

using Bytes = std::vector<std::uint8_t>;
using View = std::span<const std::uint8_t>;

constexpr std::size_t kMaxSections = 96;  // the Windows loader refuses more
constexpr std::uint32_t kVersionType = 16;
constexpr std::uint32_t kHighBit = 0x80000000;   // named entry / subdirectory flag
constexpr std::size_t kMaxVersionSize = 0xFFFF;  // a version block's length is 16 bits

// Little-endian fields; callers have checked that `at` lies inside `b`.
std::uint16_t u16(View b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
std::uint32_t u32(View b, std::size_t at) {
    return u16(b, at) | static_cast<std::uint32_t>(u16(b, at + 2)) << 16;
}

std::size_t align4(std::size_t at) {
    return (at + 3) & ~std::size_t{3};
}

// Positioned reads from the file: each read is exact or fails, and never reaches past the end.
class ImageFile {
public:
    explicit ImageFile(std::string_view path) : in_(platform::fs_path(path), std::ios::binary) {
        if (!in_) return;
        in_.seekg(0, std::ios::end);
        const auto end = in_.tellg();
        if (end > 0) size_ = static_cast<std::uint64_t>(end);
    }

    /// Whether the file holds all of the `length` bytes at `offset`.
    bool holds(std::uint64_t offset, std::uint64_t length) const {
        return offset <= size_ && length <= size_ - offset;
    }

    std::optional<Bytes> read(std::uint64_t offset, std::size_t length) {
        if (!holds(offset, length)) return std::nullopt;
        Bytes bytes(length);
        in_.clear();
        in_.seekg(static_cast<std::streamoff>(offset));
        in_.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(length));
        if (!in_ || static_cast<std::size_t>(in_.gcount()) != length) return std::nullopt;
        return bytes;
    }

private:
    std::ifstream in_;
    std::uint64_t size_ = 0;
};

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
    if (optional->size() < directories + (kResourceDirectory + 1) * 8 ||
        u32(*optional, directories - 4) <= kResourceDirectory)
        return std::nullopt;

    Image image;
    image.resource_rva = u32(*optional, directories + kResourceDirectory * 8);
    image.resource_size = u32(*optional, directories + kResourceDirectory * 8 + 4);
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
        if (at > size_ || length > size_ - at) return std::nullopt;
        return file_.read(offset_ + at, length);
    }

    std::optional<std::vector<Entry>> directory(std::uint32_t at) const {
        const auto header = read(at, 16);
        if (!header) return std::nullopt;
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
    const auto version = std::find_if(types->begin(), types->end(), [](const Entry& e) {
        return e.name == kVersionType && (e.data & kHighBit) != 0;
    });
    if (version == types->end()) return std::nullopt;
    const auto names = tree.directory(version->data & ~kHighBit);
    if (!names || names->empty() || (names->front().data & kHighBit) == 0) return std::nullopt;
    const auto languages = tree.directory(names->front().data & ~kHighBit);
    if (!languages || languages->empty() || (languages->front().data & kHighBit) != 0)
        return std::nullopt;

    const auto leaf = tree.read(languages->front().data, 16);
    if (!leaf) return std::nullopt;
    const std::uint32_t rva = u32(*leaf, 0), size = u32(*leaf, 4);
    const auto offset = file_offset(*image, rva, size);
    if (!offset) return std::nullopt;
    return file.read(*offset, std::min<std::size_t>(size, kMaxVersionSize));
}

// One block of the version information, as absolute offsets into the resource bytes.
struct Node {
    std::size_t end;  // one past the block's last byte
    std::size_t key_begin, key_end;
    std::size_t value_begin, value_end;
    std::uint16_t value_length;  // as stored: characters for a text, bytes otherwise
    std::size_t children_begin;
};

class VersionInfo {
public:
    explicit VersionInfo(View bytes) : bytes_(bytes) {}

    std::optional<Node> root() const {
        auto node = node_at(0, bytes_.size());
        if (!node || !key_is(*node, "VS_VERSION_INFO")) return std::nullopt;
        return node;
    }

    // The first child of `parent` whose key satisfies `match`.
    template <typename Match>
    std::optional<Node> child_where(const Node& parent, Match match) const {
        for (std::size_t at = parent.children_begin; at < parent.end;) {
            const auto node = node_at(at, parent.end);
            if (!node) break;
            if (match(*node)) return node;
            at = align4(node->end);  // a block is at least 8 bytes long: the walk moves on
        }
        return std::nullopt;
    }
    std::optional<Node> child(const Node& parent, std::string_view key) const {
        return child_where(parent, [&](const Node& n) { return key_is(n, key); });
    }

    bool key_is(const Node& node, std::string_view key) const {
        if ((node.key_end - node.key_begin) / 2 != key.size()) return false;
        for (std::size_t i = 0; i < key.size(); ++i) {
            if (u16(bytes_, node.key_begin + i * 2) != static_cast<unsigned char>(key[i]))
                return false;
        }
        return true;
    }

    // The key read as eight hexadecimal digits (either case).
    std::optional<std::uint32_t> hex_key(const Node& node) const {
        if (node.key_end - node.key_begin != 16) return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t at = node.key_begin; at < node.key_end; at += 2) {
            const std::uint16_t c = u16(bytes_, at);
            std::uint32_t digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return std::nullopt;
            value = value << 4 | digit;
        }
        return value;
    }

    View value(const Node& node) const {
        return bytes_.subspan(node.value_begin, node.value_end - node.value_begin);
    }

    // A string's value, counted in characters whatever its type says, cut at its first NUL.
    std::string text(const Node& node) const {
        const std::size_t end =
            std::min(node.end, node.value_begin + std::size_t{node.value_length} * 2);
        std::size_t stop = node.value_begin;
        while (stop + 2 <= end && u16(bytes_, stop) != 0) stop += 2;
        const View units = bytes_.subspan(node.value_begin, stop - node.value_begin);
        return decode({reinterpret_cast<const char*>(units.data()), units.size()},
                      TextEncoding::Utf16Le)
            .text;
    }

private:
    std::optional<Node> node_at(std::size_t at, std::size_t limit) const {
        if (at > limit || limit - at < 6) return std::nullopt;
        const std::size_t length = u16(bytes_, at);
        if (length < 6 || length > limit - at) return std::nullopt;
        Node node{};
        node.end = at + length;
        node.value_length = u16(bytes_, at + 2);
        const bool is_text = u16(bytes_, at + 4) == 1;
        node.key_begin = at + 6;
        std::size_t key_end = node.key_begin;
        while (key_end + 2 <= node.end && u16(bytes_, key_end) != 0) key_end += 2;
        if (key_end + 2 > node.end) return std::nullopt;  // key without its NUL
        node.key_end = key_end;
        node.value_begin = std::min(align4(key_end + 2), node.end);
        const std::size_t value_bytes = std::size_t{node.value_length} * (is_text ? 2 : 1);
        node.value_end = std::min(node.value_begin + value_bytes, node.end);
        node.children_begin = std::min(align4(node.value_begin + value_bytes), node.end);
        return node;
    }

    View bytes_;
};

ProductInfo read_strings(View bytes) {
    const VersionInfo info(bytes);
    const auto root = info.root();
    if (!root) return {};

    const auto var_info = info.child(*root, "VarFileInfo");
    const auto translation = var_info ? info.child(*var_info, "Translation") : std::nullopt;
    if (!translation || info.value(*translation).size() < 4) return {};
    const View pair = info.value(*translation);
    const std::uint32_t key = std::uint32_t{u16(pair, 0)} << 16 | u16(pair, 2);

    const auto string_info = info.child(*root, "StringFileInfo");
    const auto table =
        string_info
            ? info.child_where(*string_info, [&](const Node& n) { return info.hex_key(n) == key; })
            : std::nullopt;
    if (!table) return {};
    ProductInfo product;
    if (const auto name = info.child(*table, "ProductName")) product.name = info.text(*name);
    if (const auto version = info.child(*table, "ProductVersion"))
        product.version = info.text(*version);
    return product;
}

}  // namespace

#ifndef _WIN32
// Host programs are not Windows images, so our stand-ins for the hosted applications carry the
// same version information block in a section of their own (written by the package builder of
// scripts/fixtures). Only little-endian 64-bit ELF files are read.
constexpr std::string_view kElfVersionSection = ".nex_version";

std::uint64_t u64(View b, std::size_t at) {
    return u32(b, at) | static_cast<std::uint64_t>(u32(b, at + 4)) << 32;
}

bool is_elf(ImageFile& file) {
    const auto ident = file.read(0, 4);
    return ident && std::equal(ident->begin(), ident->end(),
                               "\x7f"
                               "ELF");
}

std::optional<Bytes> read_elf_version_section(ImageFile& file) {
    constexpr std::size_t kHeader = 64, kSectionHeader = 64;
    constexpr std::uint32_t kNoBits = 8;  // a section that has no bytes in the file
    const auto header = file.read(0, kHeader);
    if (!header || (*header)[4] != 2 || (*header)[5] != 1) return std::nullopt;
    const std::uint64_t table_offset = u64(*header, 0x28);
    const std::size_t entry_size = u16(*header, 0x3A), count = u16(*header, 0x3C);
    const std::size_t names_index = u16(*header, 0x3E);
    if (entry_size != kSectionHeader || names_index >= count) return std::nullopt;
    const auto table = file.read(table_offset, count * kSectionHeader);
    if (!table) return std::nullopt;
    const auto section = [&](std::size_t i) {
        return View(*table).subspan(i * kSectionHeader, kSectionHeader);
    };
    // A section must lie in the file whole; at most the size of one version block of it is
    // read, of the names and of the version section alike.
    const auto read_section = [&file](View entry) -> std::optional<Bytes> {
        const std::uint64_t offset = u64(entry, 24), size = u64(entry, 32);
        if (!file.holds(offset, size)) return std::nullopt;
        return file.read(offset,
                         static_cast<std::size_t>(std::min<std::uint64_t>(size, kMaxVersionSize)));
    };

    const auto names = read_section(section(names_index));
    if (!names) return std::nullopt;
    const std::size_t length = kElfVersionSection.size();
    for (std::size_t i = 0; i < count; ++i) {
        const View s = section(i);
        const std::uint32_t name = u32(s, 0);
        if (name > names->size() || names->size() - name <= length ||
            (*names)[name + length] != 0 ||
            !std::equal(kElfVersionSection.begin(), kElfVersionSection.end(),
                        names->begin() + name))
            continue;
        if (u32(s, 4) == kNoBits) return std::nullopt;
        return read_section(s);
    }
    return std::nullopt;
}
#endif

ProductInfo read_product_info(std::string_view path) {
    if (!platform::is_system_path(path)) return {};
    ImageFile file(path);
#ifndef _WIN32
    if (is_elf(file)) {
        const auto section = read_elf_version_section(file);
        return section ? read_strings(*section) : ProductInfo{};
    }
#endif
    const auto resource = read_version_resource(file);
    if (!resource) return {};
    return read_strings(*resource);
}

}  // namespace nex
