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
    path_ = std::filesystem::temp_directory_path() /
            ("nex-test-" + std::to_string(seed()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::text(const std::string& relative) const {
    return platform::path_text(relative.empty() ? path_ : path_ / platform::fs_path(relative));
}

std::string TempDir::write(const std::string& relative, const std::string& bytes) const {
    const auto file = path_ / platform::fs_path(relative);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    return platform::path_text(file);
}

std::string TempDir::read(const std::string& relative) const {
    std::ifstream in(path_ / platform::fs_path(relative), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace nex::testing
