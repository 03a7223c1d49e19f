/*
 * Gives a test a folder of its own under the system's temporary directory: the constructor makes
 * it, the other methods resolve names against it, and the destructor removes it.
 */
#include "support/temp_dir.h"

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/platform.h"

namespace nex::testing {

TempDir::TempDir() {
    static std::atomic<unsigned> counter{0};
    std::random_device seed;
    // The random number separates test processes and the counter separates folders within one, so
    // the names end in -0, then -1.
    path_ = std::filesystem::temp_directory_path() /
            ("nex-test-" + std::to_string(seed()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // With an error code remove_all reports failure instead of throwing, which would end the
    // program from a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::text(const std::string& relative) const {
    // In the host's own separators, as the system's paths come back (`a/b` is `a\b` on Windows).
    std::filesystem::path joined = relative.empty() ? path_ : path_ / platform::fs_path(relative);
    return platform::path_text(joined.make_preferred());
}

std::string TempDir::write(const std::string& relative, const std::string& bytes) const {
    const auto file = path_ / platform::fs_path(relative);
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps line feeds as they are on Windows. The unnamed stream closes with this
    // statement, so the bytes are written before the path is returned.
    std::ofstream(file, std::ios::binary) << bytes;
    return text(relative);
}

std::string TempDir::read(const std::string& relative) const {
    std::ifstream in(path_ / platform::fs_path(relative), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool TempDir::link(const std::string& target, const std::string& link) const {
#ifdef _WIN32
    (void)target;
    (void)link;
    return false;
#else
    std::filesystem::create_symlink(path_ / platform::fs_path(target),
                                    path_ / platform::fs_path(link));
    return true;
#endif
}

}  // namespace nex::testing
