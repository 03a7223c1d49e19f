// The page interface's folder listing.
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/read_dir.h"
#include "support/temp_dir.h"

namespace nex::shell {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// The tree holds a loop: sub/deeper/back-up links to sub, which contains it. The files below sub
// are written first, so that the folder for the link already exists. The dangling link points to a
// name that is not created.
class ReadDirTest : public ::testing::Test {
protected:
    ReadDirTest() {
        dir_.write("B.exe", "MZ");  // byte order puts it before a.txt
        dir_.write("a.txt", "a");
        dir_.write("sub/inner.txt", "i");
        dir_.write("sub/deeper/leaf.txt", "l");
        fs::create_directories(dir_.path() / "empty");
        fs::create_directory_symlink(dir_.path() / "sub", dir_.path() / "sub/deeper/back-up");
        fs::create_symlink(dir_.path() / "missing", dir_.path() / "dangling");
    }

    // The object is an ordered one, so a comparison with a listing also checks the order of the
    // keys.
    static Json entry(const std::string& name, const std::string& path, bool folder, bool file) {
        return {{"name", name}, {"path", path}, {"isDirectory", folder}, {"isFile", file}};
    }

    testing::TempDir dir_;
};

TEST_F(ReadDirTest, ListsOneLevelInNtfsNameOrder) {
    const DirListing listing = read_dir(dir_.text(), false);
    ASSERT_TRUE(listing.entries) << listing.error;
    // Upper and lower case sort together, so a.txt comes before B.exe. A link whose target is
    // missing is still listed, with both flags false. Without recursion, sub has no "children"
    // key.
    const Json expected = {
        entry("a.txt", dir_.text("a.txt"), false, true),
        entry("B.exe", dir_.text("B.exe"), false, true),
        entry("dangling", dir_.text("dangling"), false, false),
        entry("empty", dir_.text("empty"), true, false),
        entry("sub", dir_.text("sub"), true, false),
    };
    EXPECT_EQ(*listing.entries, expected);
}

TEST_F(ReadDirTest, RecursiveListingStopsAtAFolderSeenBefore) {
    const DirListing listing = read_dir(dir_.text("sub"), true);
    ASSERT_TRUE(listing.entries) << listing.error;
    // The folder the listing starts from counts as seen. Going down sub, deeper, back-up arrives
    // at sub again, so the link is shown as a folder but not entered.
    Json back_up = entry("back-up", dir_.text("sub/deeper/back-up"), true, false);  // no children
    Json deeper = entry("deeper", dir_.text("sub/deeper"), true, false);
    deeper["children"] = {back_up,
                          entry("leaf.txt", dir_.text("sub/deeper/leaf.txt"), false, true)};
    const Json expected = {deeper, entry("inner.txt", dir_.text("sub/inner.txt"), false, true)};
    EXPECT_EQ(*listing.entries, expected);
}

TEST_F(ReadDirTest, EmptyFolderHasEmptyChildren) {
    const DirListing listing = read_dir(dir_.text(), true);
    ASSERT_TRUE(listing.entries);
    // Index 3 follows from the order a.txt, B.exe, dangling, empty, sub. A folder that was entered
    // and had nothing in it gets an empty array, which differs from having no "children" key at
    // all.
    const Json& empty = (*listing.entries)[3];
    EXPECT_EQ(empty["name"], "empty");
    EXPECT_EQ(empty["children"], Json::array());
    EXPECT_FALSE((*listing.entries)[0].contains("children"));  // files have none
}

TEST_F(ReadDirTest, FailsForWhatIsNotAFolder) {
    // Passed on as a C string, this path would end at the NUL and name the existing folder, so it
    // has to fail as a whole.
    const std::string cut_at_nul = dir_.text() + std::string(1, '\0') + "x";
    for (const std::string& path :
         {dir_.text("missing"), dir_.text("a.txt"), std::string(), cut_at_nul}) {
        const DirListing listing = read_dir(path, false);
        EXPECT_FALSE(listing.entries) << path;
        EXPECT_FALSE(listing.error.empty()) << path;
    }
}

}  // namespace
}  // namespace nex::shell
