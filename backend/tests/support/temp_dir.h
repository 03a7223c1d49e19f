// A fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <string>

namespace nex::testing {

/// Why a test that needs a symbolic link is skipped on Windows.
inline constexpr const char* kNoLinks =
    "no symbolic links here: MinGW's std::filesystem cannot make them, and wine's "
    "CreateSymbolicLinkW answers success without making one";

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    /// The folder joined with `relative`, as UTF-8 text in the host's own separators.
    std::string text(const std::string& relative = "") const;
    /// Writes `bytes` to `relative` (folders created) and answers its path as text.
    std::string write(const std::string& relative, const std::string& bytes) const;
    /// The bytes of `relative`.
    std::string read(const std::string& relative) const;
    /// Makes `link` a symbolic link to `target` (both relative; the target need not exist).
    /// False where the tests cannot make links (Windows): skip with kNoLinks.
    bool link(const std::string& target, const std::string& link) const;

private:
    std::filesystem::path path_;
};

}  // namespace nex::testing
