// An append-only text file shared by every thread: each line reaches the system in one write.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace nex {

class LogFile {
public:
    struct Opened;
    /// Opens `path` for appending: created when missing, never truncated.
    static Opened open(const std::string& path);

    /// Appends `line` and a line feed in one write, unbuffered; the system's error text on failure.
    std::optional<std::string> write_line(std::string_view line) const;

private:
    struct Handle;
    explicit LogFile(std::shared_ptr<Handle> handle) : handle_(std::move(handle)) {}
    std::shared_ptr<Handle> handle_;
};

struct LogFile::Opened {
    std::optional<LogFile> file;
    std::string error;  ///< The system's description when the file could not be opened.
};

}  // namespace nex
