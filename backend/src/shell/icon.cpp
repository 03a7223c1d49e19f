/*
 * Finds the square picture of the asked size by walking the ICO directory, reading numbers least
 * significant byte first. Each range is checked against the length of the file before its bytes
 * are read. A PNG entry goes out as it stands; another one is wrapped in a new ICO of one entry.
 */
#include "shell/icon.h"

#include <cstdint>

namespace nex::shell {
namespace {

constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kEntrySize = 16;

// Unchecked: the caller makes sure that `at + width` lies within `bytes`. The bytes 01 02 read as
// 0x0201.
std::uint32_t read_le(std::string_view bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

void write_le(std::string& out, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

std::optional<std::string> ico_picture(std::string_view ico, int size) {
    if (ico.size() < kHeaderSize || read_le(ico, 0, 2) != 0 || read_le(ico, 2, 2) != 1) {
        return std::nullopt;
    }
    const std::size_t count = read_le(ico, 4, 2);
    if (ico.size() < kHeaderSize + count * kEntrySize) return std::nullopt;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = kHeaderSize + i * kEntrySize;
        // A width or height of 0 stands for 256.
        const int width =
            read_le(ico, entry, 1) == 0 ? 256 : static_cast<int>(read_le(ico, entry, 1));
        const int height =
            read_le(ico, entry + 1, 1) == 0 ? 256 : static_cast<int>(read_le(ico, entry + 1, 1));
        if (width != size || height != size) continue;
        const std::size_t length = read_le(ico, entry + 8, 4);
        const std::size_t offset = read_le(ico, entry + 12, 4);
        // Subtracting after the first test cannot wrap, whereas `offset + length` could where
        // `size_t` has 32 bits.
        if (offset > ico.size() || length > ico.size() - offset) return std::nullopt;
        const std::string_view data = ico.substr(offset, length);
        if (data.starts_with("\x89PNG")) return std::string(data);
        std::string single(ico.substr(0, 4));
        write_le(single, 1, 2);
        // Keeps 12 of the entry's 16 bytes; the last 4, its offset, become 6 + 16 = 22, where the
        // data now starts.
        single += ico.substr(entry, 12);
        write_le(single, static_cast<std::uint32_t>(kHeaderSize + kEntrySize), 4);
        single += data;
        return single;
    }
    return std::nullopt;
}

}  // namespace nex::shell
