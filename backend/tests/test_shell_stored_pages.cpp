// Files stored in the program: lookup by path and inflation, and the build's own table.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shell/stored_pages.h"

namespace nex::shell {
namespace {

// compress reads length as the room available and writes back the number of bytes used. The buffer
// therefore starts at the compressBound worst case and is cut to the real size afterwards.
std::string deflated(const std::string& bytes) {
    uLongf length = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(length, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &length,
             reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()));
    out.resize(length);
    return out;
}

// The order of the members matters: files_ is built from the compressed strings and table_ points
// into files_, so each has to be declared after what it uses.
class StoredPagesTest : public ::testing::Test {
protected:
    // Sorted by path, as the embed tool writes tables.
    const std::string css_ = deflated("body { margin: 0; }");
    const std::string empty_ = deflated("");
    const std::string html_ = deflated("<!DOCTYPE html><title>NEX Brenmar</title>");
    const std::string bundle_ = deflated(std::string(100000, 'x'));
    // The last number is the length after inflation, not of the compressed bytes: "body { margin:
    // 0; }" has 19 characters. It has to change along with the text.
    const std::vector<StoredFile> files_ = {
        {"build/bundle.css", css_, 19},
        {"build/main-bundle.js", bundle_, 100000},
        {"empty.txt", empty_, 0},
        {"index.html", html_, 41},
    };
    const StoredFiles table_{files_.data(), files_.size()};
};

TEST_F(StoredPagesTest, FindsEveryFileByItsExactPath) {
    // The misses differ from a stored path by case, by a leading slash, by being only its
    // beginning or by running past it, so a match on a prefix would fail here.
    const std::pair<const char*, const char*> cases[] = {
        {"index.html", "index.html"},
        {"build/bundle.css", "build/bundle.css"},
        {"build/main-bundle.js", "build/main-bundle.js"},
        {"empty.txt", "empty.txt"},
        {"Index.html", nullptr},
        {"/index.html", nullptr},
        {"build", nullptr},
        {"build/", nullptr},
        {"index.html.bak", nullptr},
        {"", nullptr},
        {"zzz", nullptr},
    };
    for (const auto& [path, expected] : cases) {
        const StoredFile* found = find_stored(table_, path);
        if (expected == nullptr) {
            EXPECT_EQ(found, nullptr) << path;
        } else {
            ASSERT_NE(found, nullptr) << path;
            EXPECT_EQ(found->path, expected);
        }
    }
    EXPECT_EQ(find_stored(StoredFiles{nullptr, 0}, "index.html"), nullptr);
}

TEST_F(StoredPagesTest, InflatesToTheStoredBytes) {
    EXPECT_EQ(inflate_stored(*find_stored(table_, "index.html")),
              "<!DOCTYPE html><title>NEX Brenmar</title>");
    // A run of 100000 equal bytes compresses to a small fraction of its size, so the output is far
    // larger than the input and can't be sized from it.
    EXPECT_EQ(inflate_stored(*find_stored(table_, "build/main-bundle.js")),
              std::string(100000, 'x'));
    EXPECT_EQ(inflate_stored(*find_stored(table_, "empty.txt")), "");
}

// A zlib stream ends with a four-byte checksum, so cutting three bytes leaves the text whole but
// its check incomplete. The first two cases use an intact stream and a recorded length one below
// or one above the real 41. Each of these has to give nullopt and not partial content.
TEST_F(StoredPagesTest, DamagedOrMisrecordedFilesAreNotServed) {
    const std::string truncated = html_.substr(0, html_.size() - 3);
    std::string flipped = html_;
    flipped[flipped.size() / 2] ^= 0x55;
    const StoredFile cases[] = {
        {"short", html_, 40},  // longer than recorded
        {"long", html_, 42},   // shorter than recorded
        {"truncated", truncated, 41},
        {"flipped", flipped, 41},
        {"raw", "not a zlib stream", 17},
        {"empty", "", 0},
    };
    for (const StoredFile& file : cases) EXPECT_EQ(inflate_stored(file), std::nullopt) << file.path;
}

// The build stores the page interface script with the embed tool; what comes out is the file.
TEST(StoredPagesBuild, PageInterfaceComesOutAsWritten) {
    // The script is found relative to this test's source path, so the source tree has to be there
    // when the test runs. It is read in binary mode so that line ends are compared unchanged.
    const auto source = std::filesystem::path(__FILE__).parent_path() / ".." / "src" / "shell" /
                        "page_interface.js";
    std::ifstream in(source, std::ios::binary);
    ASSERT_TRUE(in) << source;
    const std::string expected{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
    ASSERT_EQ(kPageInterfaceFiles.count, 1u);
    const StoredFile* file = find_stored(kPageInterfaceFiles, "page_interface.js");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(inflate_stored(*file), expected);
}

}  // namespace
}  // namespace nex::shell
