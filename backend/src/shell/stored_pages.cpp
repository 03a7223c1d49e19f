/*
 * Finds a stored file by binary search, then inflates it in one pass into a string, giving nothing
 * unless the stream matches its recorded length exactly.
 */
#include "shell/stored_pages.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace nex::shell {

const StoredFile* find_stored(StoredFiles table, std::string_view path) {
    const StoredFile* end = table.files + table.count;
    const StoredFile* found = std::lower_bound(
        table.files, end, path,
        [](const StoredFile& file, std::string_view wanted) { return file.path < wanted; });
    // The search stops at the first path not less than the wanted one, which may be a different
    // file or the end.
    return found != end && found->path == path ? found : nullptr;
}

std::optional<std::string> inflate_stored(const StoredFile& file) {
    // zlib counts in `uInt`; the size must stay strictly below the limit because the buffer is one
    // byte longer.
    if (file.deflated.size() > UINT_MAX || file.size >= UINT_MAX) return std::nullopt;
    // One byte to spare: a stream longer than recorded fills it, and an empty file still gets
    // room for the stream's end.
    std::string out(file.size + 1, '\0');
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(file.deflated.data()));
    stream.avail_in = static_cast<uInt>(file.deflated.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    // With a size of 10 the buffer holds 11, so one byte left means exactly 10 were written.
    const bool complete = result == Z_STREAM_END && stream.avail_out == 1 && stream.avail_in == 0;
    inflateEnd(&stream);
    if (!complete) return std::nullopt;
    out.pop_back();
    return out;
}

}  // namespace nex::shell
