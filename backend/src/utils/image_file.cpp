/*
 * Reads exact byte ranges, checking each against the file's size before a buffer is allocated.
 */
#include "utils/image_file.h"

#include "platform/platform.h"

namespace nex {

namespace {

platform::RegularFile open_image(std::string_view path) {
    std::error_code ignored;
    return platform::RegularFile::open(platform::fs_path(path), ignored);
}

}  // namespace

ImageFile::ImageFile(std::string_view path) : file_(open_image(path)) {}

std::optional<Bytes> ImageFile::read(std::uint64_t offset, std::size_t length) {
    if (!holds(offset, length)) return std::nullopt;
    Bytes bytes(length);
    std::error_code error;
    for (std::size_t done = 0; done < length;) {
        const std::size_t read = file_.read_at(
            offset + done, reinterpret_cast<char*>(bytes.data()) + done, length - done, error);
        // No bytes before `length` is reached means that the file ended early; without this test
        // the loop would go round for ever.
        if (error || read == 0) return std::nullopt;
        done += read;
    }
    return bytes;
}

}  // namespace nex
