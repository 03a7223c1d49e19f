#include "utils/image_file.h"

#include "platform/platform.h"

namespace nex {

ImageFile::ImageFile(std::string_view path) : in_(platform::fs_path(path), std::ios::binary) {
    if (!in_) return;
    in_.seekg(0, std::ios::end);
    const auto end = in_.tellg();
    if (end > 0) size_ = static_cast<std::uint64_t>(end);
}

std::optional<Bytes> ImageFile::read(std::uint64_t offset, std::size_t length) {
    if (!holds(offset, length)) return std::nullopt;
    Bytes bytes(length);
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(offset));
    in_.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(length));
    if (!in_ || static_cast<std::size_t>(in_.gcount()) != length) return std::nullopt;
    return bytes;
}

}  // namespace nex
