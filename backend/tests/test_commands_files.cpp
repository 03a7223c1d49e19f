// The file commands as the pages send them, through the dispatcher: which path argument is resolved
// against the executable folder and the roots, and which is used as given (relative to the current
// folder, placeholders left as they are).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/command_harness.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"
#include "utils/file_fault.h"
#include "utils/path.h"

namespace nex {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using ::testing::StartsWith;

/// Makes `folder` the current folder for the life of the object.
class CurrentFolder {
public:
    explicit CurrentFolder(const fs::path& folder) : previous_(fs::current_path()) {
        fs::current_path(folder);
    }
    ~CurrentFolder() { fs::current_path(previous_); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    fs::path previous_;
};

class FileCommandsTest : public testing::PackageTest {
protected:
    FileCommandsTest() : PackageTest("pkg/launcher/nex") {
        // The same relative name under the current folder and under the executable folder.
        dir_.write("cwd/notes.txt", "current folder");
        dir_.write("pkg/launcher/notes.txt", "executable folder");
        dir_.write("pkg/launcher/public/layers/map.txt", "layer");
        dir_.write("pkg/launcher/public/layers/a.conf", "A::1");
        dir_.write("pkg/launcher/b.conf", "B::2");
        dir_.write("cwd/pics/map.png", "png");
        cwd_.emplace(dir_.path() / "cwd");
    }

    std::string root(const std::string& name) { return *get_root_path(state(), name); }

    std::optional<CurrentFolder> cwd_;
};

TEST_F(FileCommandsTest, ReadFileUsesItsPathAsGiven) {
    EXPECT_EQ(value("read_file", {{"filePath", "notes.txt"}}), "current folder");
    for (const std::string& path : {std::string{"<LAYERS>/map.txt"}, dir_.text("missing.txt")}) {
        const testing::CommandAnswer read = answer("read_file", {{"filePath", path}});
        EXPECT_FALSE(read.ok) << path;
        ASSERT_TRUE(read.value.is_string()) << path;
        EXPECT_THAT(read.value.get<std::string>(), StartsWith("Could not open file : ")) << path;
    }
}

// Asked for it, read_file names the encoding that decoded the text; otherwise the answer is the
// text alone.
TEST_F(FileCommandsTest, ReadFileNamesTheEncodingWhenAskedFor) {
    using namespace std::string_literals;
    const struct {
        std::string bytes;
        const char* text;
        const char* encoding;
    } cases[] = {
        {"caf\xC3\xA9", "caf\u00E9", "UTF-8"},
        // UTF-8 but for one stray byte: every byte is taken as windows-1252.
        {"caf\xC3\xA9 \xE9", "caf\u00C3\u00A9 \u00E9", "windows-1252"},
        {"\xFF\xFE"
         "A\0"s,
         "A", "UTF-16LE"},
        {"\xEF\xBB\xBF\xFF", "\uFFFD", "UTF-8"},
    };
    for (const auto& c : cases) {
        dir_.write("cwd/read.json", c.bytes);
        EXPECT_EQ(value("read_file", {{"filePath", "read.json"}, {"withEncoding", true}}),
                  (Json{{"text", c.text}, {"encoding", c.encoding}}))
            << c.encoding;
        for (const Json& plain : {Json(false), Json(nullptr)}) {
            EXPECT_EQ(value("read_file", {{"filePath", "read.json"}, {"withEncoding", plain}}),
                      c.text);
        }
    }
    const testing::CommandAnswer missing =
        answer("read_file", {{"filePath", "missing.json"}, {"withEncoding", true}});
    EXPECT_FALSE(missing.ok);
    EXPECT_THAT(missing.value.get<std::string>(), StartsWith("Could not open file : "));
}

TEST_F(FileCommandsTest, WriteFileResolvesItsPath) {
    EXPECT_EQ(value("write_file", {{"filePath", "<LAYERS>/new/list.csv"}, {"content", "\u20AC"}}),
              true);
    EXPECT_EQ(dir_.read("pkg/launcher/public/layers/new/list.csv"), "\x80");
    EXPECT_EQ(value("write_file", {{"filePath", "written.txt"}, {"content", "x"}}), true);
    EXPECT_EQ(dir_.read("pkg/launcher/written.txt"), "x");
    EXPECT_FALSE(fs::exists(dir_.path() / "cwd/written.txt"));
}

TEST_F(FileCommandsTest, GetConfDataResolvesEachPathAndSkipsMissingOnes) {
    EXPECT_EQ(value("get_conf_data", {{"files", {"<LAYERS>/a.conf", "missing.conf", "b.conf"}}}),
              "A::1\r\nB::2\r\n");
    EXPECT_EQ(value("get_conf_data", {{"files", Json::array()}}), "");
}

TEST_F(FileCommandsTest, CopyFolderResolvesTheSourceOnly) {
    EXPECT_EQ(value("copy_folder", {{"src", "<LAYERS>"}, {"dest", "copied/layers"}}), true);
    EXPECT_EQ(dir_.read("cwd/copied/layers/map.txt"), "layer");
    EXPECT_FALSE(fs::exists(dir_.path() / "pkg/launcher/copied"));
    // A source that names nothing once resolved: false, nothing created.
    EXPECT_EQ(value("copy_folder", {{"src", "pics"}, {"dest", "other"}}), false);
    EXPECT_FALSE(fs::exists(dir_.path() / "cwd/other"));
}

// The copy appears at its destination whole, in one step: while its entries are copied nothing is
// there yet for a page or another launcher to take for the whole folder.
TEST_F(FileCommandsTest, CopyFolderPutsTheWholeCopyInPlaceAtOnce) {
    const fs::path destination = dir_.path() / "cwd/versions/3.1";
    std::atomic<int> entries{0}, found_there{0};
    {
        const ScopedFileFault watch([&](FileStep step, std::string_view) {
            if (step == FileStep::CopyEntry) {
                ++entries;
                if (fs::exists(destination)) ++found_there;
            }
            return std::error_code{};
        });
        EXPECT_EQ(value("copy_folder", {{"src", "<LAYERS>"}, {"dest", "versions/3.1"}}), true);
    }
    EXPECT_EQ(entries.load(), 2);
    EXPECT_EQ(found_there.load(), 0);
    EXPECT_EQ(dir_.read("cwd/versions/3.1/a.conf"), "A::1");
    std::vector<std::string> beside;
    for (const auto& entry : fs::directory_iterator(destination.parent_path()))
        beside.push_back(entry.path().filename().string());
    EXPECT_EQ(beside, std::vector<std::string>{"3.1"});
    // A destination that exists is refused and left as it is.
    dir_.write("cwd/versions/3.1/a.conf", "A::edited");
    EXPECT_EQ(value("copy_folder", {{"src", "<LAYERS>"}, {"dest", "versions/3.1"}}), false);
    EXPECT_EQ(dir_.read("cwd/versions/3.1/a.conf"), "A::edited");
}

TEST_F(FileCommandsTest, CopyImageIntoRootTakesThePictureAsGivenAndTheRootByExactName) {
    const struct {
        const char* picture;
        const char* root;
        Json expected;
    } cases[] = {
        {"pics/map.png", "ICONS", join_path(root("ICONS"), "map.png")},
        {"pics/map.png", "ICONS", join_path(root("ICONS"), "map_1.png")},
        {"pics/map.png", "icons", nullptr},
        {"pics/map.png", "NOTAROOT", nullptr},
        {"<LAYERS>/map.txt", "POPUP", nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(value("copy_image_into_root", {{"path", c.picture}, {"toRoot", c.root}}),
                  c.expected)
            << c.picture << " into " << c.root;
    }
    EXPECT_EQ(dir_.read("pkg/launcher/public/icons/map_1.png"), "png");
    EXPECT_FALSE(fs::exists(dir_.path() / "pkg/launcher/public/popup"));
}

}  // namespace
}  // namespace nex
