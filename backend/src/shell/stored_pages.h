// Files stored inside the program, zlib-compressed at build time (by the embed tool) and inflated
// on request.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace nex::shell {

struct StoredFile {
    std::string_view path;      ///< Relative to the stored folder, `/`-separated.
    std::string_view deflated;  ///< zlib stream.
    std::size_t size;           ///< Length once inflated.
};

/// A table of stored files, sorted by path (the embed tool writes it so).
struct StoredFiles {
    const StoredFile* files;
    std::size_t count;
};

/// The file stored under `path`, or null.
const StoredFile* find_stored(StoredFiles table, std::string_view path);

/// The file's bytes; absent when the stream is damaged or its length is not the recorded one.
std::optional<std::string> inflate_stored(const StoredFile& file);

/// The pages' public folder (generated at build time).
extern const StoredFiles kStoredPages;
/// The page interface script, stored as "page_interface.js" (generated at build time).
extern const StoredFiles kPageInterfaceFiles;

}  // namespace nex::shell
