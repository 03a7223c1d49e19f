// A fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <string>

namespace nex::testing {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    /// The folder joined with `relative`, as UTF-8 text.
    std::string text(const std::string& relative = "") const;
    /// Writes `bytes` to `relative` (folders created) and answers its path as text.
    std::string write(const std::string& relative, const std::string& bytes) const;
    /// The bytes of `relative`.
    std::string read(const std::string& relative) const;

private:
    std::filesystem::path path_;
};

}  // namespace nex::testing
