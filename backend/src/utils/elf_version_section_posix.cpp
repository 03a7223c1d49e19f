/*
 * Recognises an ELF program by its first bytes and extracts the content of one named section. The
 * reader goes from the file header to the section header table, then to the section that holds the
 * names, and tests each entry's name against the wanted one. A failed read at any stage ends the
 * search with an absent result.
 */
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "utils/elf_version_section.h"
#include "utils/version_block.h"

namespace nex {
namespace {

constexpr std::string_view kElfVersionSection = ".nex_version";

}  // namespace

bool is_elf(ImageFile& file) {
    const auto ident = file.read(0, 4);
    // The literal is split because E is a hexadecimal digit and would otherwise be taken into the
    // \x7f escape.
    return ident && std::equal(ident->begin(), ident->end(),
                               "\x7f"
                               "ELF");
}

std::optional<Bytes> read_elf_version_section(ImageFile& file) {
    constexpr std::size_t kHeader = 64, kSectionHeader = 64;
    constexpr std::uint32_t kNoBits = 8;  // a section that has no bytes in the file
    const auto header = file.read(0, kHeader);
    // Byte 4 is the class (2 for 64-bit) and byte 5 the byte order (1 for little-endian).
    if (!header || (*header)[4] != 2 || (*header)[5] != 1) return std::nullopt;
    const std::uint64_t table_offset = u64(*header, 0x28);
    const std::size_t entry_size = u16(*header, 0x3A), count = u16(*header, 0x3C);
    const std::size_t names_index = u16(*header, 0x3E);
    // An index below the count also rules out an empty table.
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
                         static_cast<std::size_t>(std::min<std::uint64_t>(size, kMaxVersionBlock)));
    };

    const auto names = read_section(section(names_index));
    if (!names) return std::nullopt;
    const std::size_t length = kElfVersionSection.size();
    for (std::size_t i = 0; i < count; ++i) {
        const View s = section(i);
        const std::uint32_t name = u32(s, 0);
        // The name needs its closing zero inside the table too: with 20 bytes of names and a
        // length of 12, offset 7 still fits and offset 8 is passed over.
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
}  // namespace nex
