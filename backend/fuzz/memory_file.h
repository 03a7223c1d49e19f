// A file held in memory with a path of its own, for the readers that take a path: each input is
// read from it as from a file on disk, without touching the disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace nex::fuzz {

/// The path of a memory file that now holds exactly `size` bytes of `data`. One file per process,
/// rewritten by each call.
const std::string& memory_file_with(const std::uint8_t* data, std::size_t size);

}  // namespace nex::fuzz
