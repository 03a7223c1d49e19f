// The steps of the file layer that a test can make fail: the tests run as root, so permissions
// cannot.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>

namespace nex {

enum class FileStep {
    Write,      ///< The new content was written to the temporary file, not yet in place.
    CopyEntry,  ///< One entry below a source folder is about to be copied.
    Remove,     ///< A folder tree is about to be removed.
    Measure,    ///< A folder is about to be listed for its size.
};

/// Sees each step with the path it acts on; a non-zero error makes that step fail with it.
using FileFault = std::function<std::error_code(FileStep step, std::string_view path)>;

/// The error that the installed fault gives `step` on `path`; none without a fault. The modules of
/// the file layer ask it before each step.
std::error_code injected_file_fault(FileStep step, const std::filesystem::path& path);

/// Installs `fault` for the life of the object; tests only.
class ScopedFileFault {
public:
    explicit ScopedFileFault(FileFault fault);
    ~ScopedFileFault();
    ScopedFileFault(const ScopedFileFault&) = delete;
    ScopedFileFault& operator=(const ScopedFileFault&) = delete;

private:
    FileFault fault_;
    const FileFault* previous_;
};

}  // namespace nex
