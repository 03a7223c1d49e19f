// An executable file read in small bounded reads at known positions, and the little-endian fields
// of its headers: a short read or an I/O error is just an unreadable image.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/regular_file.h"

namespace nex {

using Bytes = std::vector<std::uint8_t>;
using View = std::span<const std::uint8_t>;

// Little-endian fields; callers have checked that `at` lies inside `b`.
inline std::uint16_t u16(View b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
inline std::uint32_t u32(View b, std::size_t at) {
    return u16(b, at) | static_cast<std::uint32_t>(u16(b, at + 2)) << 16;
}
inline std::uint64_t u64(View b, std::size_t at) {
    return u32(b, at) | static_cast<std::uint64_t>(u32(b, at + 4)) << 32;
}

/// Positioned reads from the file: each read is exact or fails, and never reaches past the end.
/// Anything but a regular file reads as an empty one.
class ImageFile {
public:
    explicit ImageFile(std::string_view path);

    /// Whether the file holds all of the `length` bytes at `offset`.
    bool holds(std::uint64_t offset, std::uint64_t length) const {
        return offset <= file_.size() && length <= file_.size() - offset;
    }

    std::optional<Bytes> read(std::uint64_t offset, std::size_t length);

private:
    platform::RegularFile file_;  ///< Not open, of length 0, when the file is no regular one.
};

}  // namespace nex
