// An append-only text file shared by every thread: each line reaches the system in one write.
#pragma once

#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace nex {

class LogFile {
public:
    /// Opens (creates when missing, never truncates) `path` for appending; the error text on failure.
    static std::optional<LogFile> open(const std::string& path, std::string* error);

    /// Appends `line` and a line feed in one unbuffered write; the system's error text on failure.
    std::optional<std::string> write_line(std::string_view line) const;

private:
    struct Handle;
    explicit LogFile(std::shared_ptr<Handle> handle) : handle_(std::move(handle)) {}
    std::shared_ptr<Handle> handle_;
};

}  // namespace nex
