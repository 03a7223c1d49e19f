/*
 * Appends lines through one stream and one mutex, which the copies of a LogFile share, so lines
 * from several threads do not mix.
 */
#include "utils/log_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>

#include "platform/platform.h"

namespace nex {

struct LogFile::Handle {
    std::mutex mutex;
    std::ofstream stream;
};

LogFile::Opened LogFile::open(const std::string& path) {
    auto handle = std::make_shared<Handle>();
    errno = 0;
    handle->stream.open(platform::fs_path(path), std::ios::out | std::ios::app | std::ios::binary);
    if (!handle->stream)
        return {std::nullopt, errno ? std::strerror(errno) : "cannot open for writing"};
    return {LogFile(std::move(handle)), {}};
}

std::optional<std::string> LogFile::write_line(std::string_view line) const {
    std::string text;
    text.reserve(line.size() + 1);
    text.append(line).push_back('\n');
    std::lock_guard lock(handle_->mutex);
    // Cleared first, since a stream can fail without setting errno and an older value would then
    // give a wrong reason.
    errno = 0;
    handle_->stream.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Without the flush, a failed write could stay unnoticed in the buffer until a later line.
    handle_->stream.flush();
    if (!handle_->stream) {
        handle_->stream.clear();  // the next line is tried again
        return errno ? std::strerror(errno) : "write failed";
    }
    return std::nullopt;
}

}  // namespace nex
