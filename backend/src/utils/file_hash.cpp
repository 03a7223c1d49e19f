#include "utils/file_hash.h"

#include <cstdint>

#include "platform/platform.h"
#include "platform/regular_file.h"
#include "platform/sha256.h"

namespace nex {
namespace {

// Small enough to come from the heap's free lists: a chunk of a megabyte is mapped, zeroed and
// faulted in afresh at every launch, which costs more than hashing a small program.
constexpr std::size_t kHashChunk = 64 << 10;

}  // namespace

std::optional<std::string> hash_file(std::string_view path) {
    if (!platform::is_system_path(path)) return std::nullopt;
    std::error_code error;
    platform::RegularFile file = platform::RegularFile::open(platform::fs_path(path), error);
    if (error) return std::nullopt;
    platform::Sha256 sha;
    std::string chunk(kHashChunk, '\0');
    for (std::uint64_t at = 0;;) {
        const std::size_t read = file.read_at(at, chunk.data(), chunk.size(), error);
        if (error) return std::nullopt;
        if (read == 0) break;
        if (!sha.update(chunk.data(), read)) return std::nullopt;
        at += read;
    }
    const auto digest = sha.finish();
    if (!digest) return std::nullopt;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(digest->size() * 2);
    for (const unsigned char byte : *digest) {
        hex.push_back(kHex[byte >> 4]);
        hex.push_back(kHex[byte & 0x0F]);
    }
    return hex;
}

}  // namespace nex
