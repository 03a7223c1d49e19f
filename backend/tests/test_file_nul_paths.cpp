// A path holding a NUL character names no file: cut at the NUL, it would name another one.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/temp_dir.h"
#include "utils/copy_file.h"
#include "utils/file_hash.h"
#include "utils/file_removal.h"
#include "utils/folder_listing.h"
#include "utils/path_queries.h"
#include "utils/text_file.h"
#include "utils/tree_copy.h"

namespace nex {
namespace {

namespace fs = std::filesystem;

// The fixture holds a file, a filled folder and an empty folder, so a path shortened at its NUL
// would name something real or something that could be made. That way a refusal points to the NUL
// and not to a missing target.
class NulPathTest : public ::testing::Test {
protected:
    NulPathTest() {
        file_ = dir_.write("a.txt", "keep");
        dir_.write("sub/inner.txt", "x");
        fs::create_directories(dir_.path() / "empty");
    }

    /// `path` followed by a NUL and more text.
    static std::string cut(const std::string& path) { return path + std::string(1, '\0') + "x"; }

    // Names relative to the temporary folder, with forward slashes on any platform. A set is used
    // because directory iteration has no fixed order.
    std::set<std::string> tree() const {
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(dir_.path())) {
            names.insert(entry.path().lexically_relative(dir_.path()).generic_string());
        }
        return names;
    }

    testing::TempDir dir_;
    std::string file_;
};

TEST_F(NulPathTest, EveryFileOperationRefusesIt) {
    const auto before = tree();
    EXPECT_FALSE(path_exists(cut(file_)));
    EXPECT_FALSE(is_directory(cut(dir_.text("sub"))));
    // The folder really is empty, so a path shortened at the NUL would answer true here; a filled
    // folder would answer false either way.
    EXPECT_FALSE(is_empty(cut(dir_.text("empty"))));
    EXPECT_FALSE(list_folder(cut(dir_.text("sub"))));
    EXPECT_FALSE(hash_file(cut(file_)));
    const TextRead read = read_text_file(cut(file_));
    EXPECT_FALSE(read.text);
    EXPECT_EQ(read.error.rfind("Could not open file : ", 0), 0u) << read.error;
    EXPECT_EQ(get_conf_data({cut(file_)}), "");
    EXPECT_FALSE(write_file(cut(file_), "new"));
    EXPECT_FALSE(write_file(cut(dir_.text("new.txt")), "new"));
    EXPECT_FALSE(delete_file(cut(file_)));
    EXPECT_FALSE(copy_file(cut(file_), dir_.text("copy.txt")));
    // Source and target carry the NUL in turn while the other side stays valid, so each argument
    // has to be checked on its own.
    EXPECT_FALSE(copy_file(file_, cut(dir_.text("copy.txt"))));
    EXPECT_FALSE(copy_folder(cut(dir_.text("sub")), dir_.text("copy")));
    EXPECT_FALSE(copy_folder(dir_.text("sub"), cut(dir_.text("copy"))));
    EXPECT_FALSE(copy_image_into_root(cut(file_), dir_.text("sub")));
    EXPECT_EQ(tree(), before);  // nothing made, changed or removed
    // tree() compares names only, so an overwritten a.txt shows up only here.
    EXPECT_EQ(dir_.read("a.txt"), "keep");
}

}  // namespace
}  // namespace nex
