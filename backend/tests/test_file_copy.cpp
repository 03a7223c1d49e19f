/*
 * Exercises the file helpers on real temporary folders: copying one file, a whole tree or a
 * picture under a free name, hashing, and deleting. Failures deep inside a copy are provoked
 * through a fault hook that is asked about each step and path, and messages are checked by
 * capturing stderr. The tree tests share one small source tree and one check of its copy, which
 * must be kept in step. Throughout, a failed tree copy has to leave no partial destination behind.
 * Tests that need links skip themselves where links cannot be made.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "support/temp_dir.h"
#include "utils/copy_file.h"
#include "utils/file_fault.h"
#include "utils/file_hash.h"
#include "utils/file_removal.h"
#include "utils/folder_size.h"
#include "utils/path.h"
#include "utils/tree_copy.h"

namespace nex {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
namespace fs = std::filesystem;

// Counts line ends, so a message without its final newline is not counted.
int count_lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(CopyFile, CreatesTheFoldersThenReplacesOnASecondCopy) {
    testing::TempDir dir;
    const std::string first = dir.write("src/one.txt", "one");
    const std::string second = dir.write("src/two.txt", "two");
    const std::string destination = dir.text("x/y/z.txt");
    EXPECT_TRUE(copy_file(first, destination));
    EXPECT_EQ(dir.read("x/y/z.txt"), "one");
    EXPECT_TRUE(copy_file(second, destination));
    EXPECT_EQ(dir.read("x/y/z.txt"), "two");
}

TEST(CopyFile, MissingSourceExplainsTheFailure) {
    testing::TempDir dir;
    const std::string source = dir.text("missing.txt");
    const std::string destination = dir.text("out.txt");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(copy_file(source, destination));
    // Only the start is compared, because the reason after the colon is the system's own wording.
    EXPECT_THAT(::testing::internal::GetCapturedStderr(),
                StartsWith("Could not copy file " + source + " to " + destination + " : "));
}

// A source tree: two files at the top, one in a nested folder, an empty folder.
void make_tree(const testing::TempDir& dir) {
    dir.write("a/top.txt", "top");
    // The explicit length is needed: the content starts with a zero byte, so the literal alone
    // would give an empty file.
    dir.write("a/data.bin", std::string("\0\x01\xFF", 3));
    dir.write("a/sub/deep/two.cfg", "K::V\r\n");
    // An empty folder can only arrive if folders are copied as entries of their own, not merely
    // created for the files in them.
    fs::create_directories(dir.path() / "a/empty");
}

// Expects exactly the names and contents that make_tree() writes; `copy` is relative to the test
// folder. Extra files in the copy are not noticed.
void expect_tree_copy(const testing::TempDir& dir, const std::string& copy) {
    EXPECT_EQ(dir.read(copy + "/top.txt"), "top");
    EXPECT_EQ(dir.read(copy + "/data.bin"), std::string("\0\x01\xFF", 3));
    EXPECT_EQ(dir.read(copy + "/sub/deep/two.cfg"), "K::V\r\n");
    EXPECT_TRUE(fs::is_directory(dir.path() / copy / "empty"));
}

TEST(CopyFolder, CopiesTheWholeTreeAndCreatesTheParents) {
    testing::TempDir dir;
    make_tree(dir);
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(copy_folder(dir.text("a"), dir.text("out/deep/copy")));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    expect_tree_copy(dir, "out/deep/copy");
}

TEST(CopyFolder, SourceFileIsCopiedAsAFile) {
    testing::TempDir dir;
    const std::string source = dir.write("viewer.exe", "MZ");
    // The parent folder "cache" does not exist yet and is created for a single file as well.
    EXPECT_TRUE(copy_folder(source, dir.text("cache/viewer.exe")));
    EXPECT_EQ(dir.read("cache/viewer.exe"), "MZ");
}

TEST(CopyFolder, MissingSourceAnswersFalseWithoutMessage) {
    testing::TempDir dir;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(copy_folder(dir.text("missing"), dir.text("out")));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // The missing source is noticed before anything is created at the destination.
    EXPECT_FALSE(fs::exists(dir.path() / "out"));
}

TEST(CopyFolder, ExistingDestinationIsRefusedAndKept) {
    testing::TempDir dir;
    make_tree(dir);
    dir.write("out/mine.txt", "mine");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(copy_folder(dir.text("a"), dir.text("out")));
    const std::string messages = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(messages, StartsWith("Could not copy directory : "));
    EXPECT_EQ(count_lines(messages), 1);
    EXPECT_EQ(dir.read("out/mine.txt"), "mine");
    // Still one entry: nothing of the source was merged into the existing folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "out"), {}), 1);
}

struct InsideCase {
    const char* name;
    std::string destination;  ///< Relative to the test folder; "link" names the source.
};

class CopyFolderInsideSource : public ::testing::TestWithParam<InsideCase> {};

TEST_P(CopyFolderInsideSource, IsRefusedAndLeavesNothing) {
    testing::TempDir dir;
    make_tree(dir);
    // The link is tried for each row, but only the row whose destination starts with "link"
    // depends on it. The other rows still run where links are not available.
    if (!dir.link("a", "link") && GetParam().destination.rfind("link", 0) == 0) {
        GTEST_SKIP() << testing::kNoLinks;
    }
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(copy_folder(dir.text("a"), dir.text(GetParam().destination)));
    EXPECT_THAT(::testing::internal::GetCapturedStderr(),
                StartsWith("Could not copy directory : "));
    // Both possible destinations are checked in each row; "link/b" is the folder a/b under another
    // name.
    EXPECT_FALSE(fs::exists(dir.path() / "a/b"));
    EXPECT_FALSE(fs::exists(dir.path() / "a/sub/c"));
}

INSTANTIATE_TEST_SUITE_P(
    Destinations, CopyFolderInsideSource,
    ::testing::Values(InsideCase{"Child", "a/b"}, InsideCase{"Grandchild", "a/sub/c"},
                      // The same folder reached through a link: compared in canonical form.
                      InsideCase{"ThroughLink", "link/b"}),
    [](const auto& row) { return std::string(row.param.name); });

// "a" is a prefix of "ab" as text, yet the folders are siblings. Whether one lies inside the other
// must be decided on whole path components.
TEST(CopyFolder, SiblingWithTheSourceNameAsPrefixIsNotInside) {
    testing::TempDir dir;
    make_tree(dir);
    EXPECT_TRUE(copy_folder(dir.text("a"), dir.text("ab")));
    expect_tree_copy(dir, "ab");
}

TEST(CopyFolder, FailedEntryAnswersFalseAndRemovesThePartialCopy) {
    testing::TempDir dir;
    make_tree(dir);
    const std::string failing = dir.text("a/sub/deep/two.cfg");
    int seen = 0;
    ScopedFileFault fault([&](FileStep step, std::string_view path) {
        // Only the copying of entries is counted and made to fail; other steps go through, so the
        // partial copy can still be removed.
        if (step != FileStep::CopyEntry) return std::error_code{};
        ++seen;
        return path == failing ? std::make_error_code(std::errc::permission_denied)
                               : std::error_code{};
    });
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(copy_folder(dir.text("a"), dir.text("out/copy")));
    const std::string messages = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(messages, StartsWith("Could not copy directory : "));
    EXPECT_THAT(messages, HasSubstr(failing));
    EXPECT_EQ(count_lines(messages), 1);
    // Every other entry was still tried: top.txt, data.bin, sub, empty, deep, two.cfg.
    EXPECT_EQ(seen, 6);
    EXPECT_FALSE(fs::exists(dir.path() / "out/copy"));
    // The clean-up removes the destination only, and the source keeps its file.
    EXPECT_EQ(dir.read("a/sub/deep/two.cfg"), "K::V\r\n");
}

// More files than the copy queues at once, each with its own content.
std::vector<std::string> many_files(const testing::TempDir& dir) {
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i) {
        // Spreads the files over three folders: number 150 becomes "d0/f150.bin".
        names.push_back("d" + std::to_string(i % 3) + "/f" + std::to_string(i) + ".bin");
        // Lengths grow by 37 bytes a file, from an empty f0 to 11063 bytes for f299, and the
        // letter changes with each file, so a swapped or truncated file shows.
        dir.write("many/" + names.back(),
                  std::string(static_cast<std::size_t>(i * 37), 'a' + i % 26));
    }
    return names;
}

TEST(CopyFolder, ManyFilesAllArriveWhole) {
    testing::TempDir dir;
    const auto names = many_files(dir);
    EXPECT_TRUE(copy_folder(dir.text("many"), dir.text("out")));
    for (const auto& name : names) EXPECT_EQ(dir.read("out/" + name), dir.read("many/" + name));
}

TEST(CopyFolder, OneFailedFileAmongManyLeavesNothingBehind) {
    testing::TempDir dir;
    const auto names = many_files(dir);
    // A file from the middle, so there are others both before and after it in the list.
    const std::string failing = dir.text("many/" + names[150]);
    ScopedFileFault fault([&](FileStep step, std::string_view path) {
        return step == FileStep::CopyEntry && path == failing
                   ? std::make_error_code(std::errc::io_error)
                   : std::error_code{};
    });
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(copy_folder(dir.text("many"), dir.text("out")));
    // One line for the one failure, however many other files were under way.
    EXPECT_EQ(count_lines(::testing::internal::GetCapturedStderr()), 1);
    EXPECT_FALSE(fs::exists(dir.path() / "out"));
}

TEST(CopyFolder, EveryFailedEntryHasItsLine) {
    testing::TempDir dir;
    make_tree(dir);
    // A file and a folder in different places. The folder that fails gives a single line, with
    // none for the file inside it.
    const std::set<std::string> failing = {dir.text("a/data.bin"), dir.text("a/sub/deep")};
    ScopedFileFault fault([&](FileStep step, std::string_view path) {
        return step == FileStep::CopyEntry && failing.count(std::string(path)) != 0
                   ? std::make_error_code(std::errc::io_error)
                   : std::error_code{};
    });
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(copy_folder(dir.text("a"), dir.text("out")));
    EXPECT_EQ(count_lines(::testing::internal::GetCapturedStderr()), 2);
    EXPECT_FALSE(fs::exists(dir.path() / "out"));
}

TEST(CopyFolder, LinkedFileIsCopiedAsItsContent) {
    testing::TempDir dir;
    make_tree(dir);
    dir.write("elsewhere/lib.dll", "library");
    if (!dir.link("elsewhere/lib.dll", "a/lib.dll")) GTEST_SKIP() << testing::kNoLinks;
    EXPECT_TRUE(copy_folder(dir.text("a"), dir.text("out")));
    // The copy holds a file of its own, so it does not depend on the link's target staying in
    // place.
    EXPECT_FALSE(fs::is_symlink(dir.path() / "out/lib.dll"));
    EXPECT_EQ(dir.read("out/lib.dll"), "library");
}

// a/sub/loop leads back to a, and following it would descend without end. It is reported as a
// failed entry and the whole copy is undone.
TEST(CopyFolder, LinkBackToAnAncestorEndsAsAFailedEntry) {
    testing::TempDir dir;
    make_tree(dir);
    if (!dir.link("a", "a/sub/loop")) GTEST_SKIP() << testing::kNoLinks;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(copy_folder(dir.text("a"), dir.text("out")));
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr(dir.text("a/sub/loop")));
    EXPECT_FALSE(fs::exists(dir.path() / "out"));
}

// A libraries folder copied into Ostrel's configuration folder of the same package: a link to any
// folder that holds the source or the destination would copy the package into itself.
TEST(CopyFolder, ALinkToAFolderAboveTheSourceOrTheDestinationIsAFailedEntry) {
    struct Case {
        const char* name;
        const char* target;
    };
    // The targets cover both ends of the copy. The first holds the source and the destination, the
    // second is the source, the third holds only the destination. No folder stands at the fourth
    // until the copy creates it, so that link leads nowhere beforehand.
    const Case cases[] = {
        {"the package root", "pkg"},
        {"the source itself", "pkg/execs_config/LIBRARIES"},
        {"above the destination only", "pkg/execs_config/OSTREL"},
        {"the destination", "pkg/execs_config/OSTREL/default"},
    };
    for (const Case& c : cases) {
        testing::TempDir dir;
        dir.write("pkg/execs_config/LIBRARIES/lib.cfg", "L::1");
        dir.write("pkg/PROJETS/Alpha/Korvel.kvp", "<p/>");
        if (!dir.link(c.target, "pkg/execs_config/LIBRARIES/up")) GTEST_SKIP() << testing::kNoLinks;
        // A destination whose parent already holds something, as a package's does.
        dir.write("pkg/execs_config/OSTREL/other.cfg", "O::1");
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(copy_folder(dir.text("pkg/execs_config/LIBRARIES"),
                                 dir.text("pkg/execs_config/OSTREL/default")))
            << c.name;
        // The exact text is compared, so the link must be the only entry reported and must be
        // named by its own path, not by its target's.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "Could not copy directory : the link " +
                      dir.text("pkg/execs_config/LIBRARIES/up") + " leads back into the copy\n")
            << c.name;
        EXPECT_FALSE(fs::exists(dir.path() / "pkg/execs_config/OSTREL/default")) << c.name;
    }
}

// The counterpart to the refused links: a linked folder that holds neither the source nor the
// destination is followed, and its files arrive as ordinary content.
TEST(CopyFolder, ALinkToAFolderBesideTheCopyIsCopiedAsItsContent) {
    testing::TempDir dir;
    dir.write("pkg/execs_config/LIBRARIES/lib.cfg", "L::1");
    dir.write("pkg/shared/fonts/a.ttf", "font");
    if (!dir.link("pkg/shared", "pkg/execs_config/LIBRARIES/shared")) {
        GTEST_SKIP() << testing::kNoLinks;
    }
    EXPECT_TRUE(copy_folder(dir.text("pkg/execs_config/LIBRARIES"), dir.text("out")));
    EXPECT_EQ(dir.read("out/shared/fonts/a.ttf"), "font");
}

// Content over several pieces of the system's copy, each byte told from its neighbours.
std::string several_pieces() {
    // 17 MiB and 3 bytes, so that the last piece is an incomplete one.
    std::string bytes((17 << 20) + 3, '\0');
    // 253 is odd and thus shares no factor with a power of two, so pieces of such a length start
    // at different points of the pattern. A piece repeated or written in the wrong place changes
    // the content.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i % 253);
    return bytes;
}

TEST(CopyFolder, TheCounterEndsAtTheLengthOfWhatItCounts) {
    testing::TempDir dir;
    make_tree(dir);  // 3 + 3 + 6 bytes
    const std::string big = several_pieces();
    dir.write("a/big.bin", big);
    dir.write("a/logs/run.log", std::string(100, 'l'));
    dir.write("a/sub/APPLOGS/deep/run.log", std::string(200, 'l'));
    dir.write("a/sub/Logs/run.log", std::string(5, 'l'));
    struct Case {
        const char* name;
        // Decides which folders count; an empty function counts them all.
        std::function<bool(std::string_view)> counts;
        std::uint64_t expected;
    };
    // The small tree gives 3 + 3 + 6 = 12 bytes, and the 5 bytes under "Logs" count because its
    // case differs. The 300 bytes under "logs" and "APPLOGS" are added only in the second case.
    const std::uint64_t counted = 12 + big.size() + 5;
    for (const Case& c : {Case{"log folders left out", counts_in_folder_size, counted},
                          Case{"every folder", nullptr, counted + 300}}) {
        SCOPED_TRACE(c.name);
        CopyCounter counter;
        counter.counts = c.counts;
        const std::string copy = std::string("out-") + (c.counts ? "some" : "all");
        EXPECT_TRUE(copy_folder(dir.text("a"), dir.text(copy), &counter));
        EXPECT_EQ(counter.bytes.load(), c.expected);
        EXPECT_EQ(dir.read(copy + "/big.bin"), big);
        // The filter affects the counting alone: log files left out of the count are copied all
        // the same.
        EXPECT_EQ(dir.read(copy + "/sub/APPLOGS/deep/run.log"), std::string(200, 'l'));
        expect_tree_copy(dir, copy);
    }
    // What the counter counts is what a measure of the copy finds.
    EXPECT_EQ(folder_size(dir.text("out-some")), counted);
}

class CopyImageIntoRoot : public ::testing::Test {
protected:
    testing::TempDir dir;
    // Only a path, built after `dir` because it is declared later. The folder is not created here,
    // so tests can check who creates it.
    std::string root = dir.text("layers");

    std::optional<std::string> copy(const std::string& picture) {
        return copy_image_into_root(dir.text(picture), root);
    }
};

TEST_F(CopyImageIntoRoot, FreeNameKeepsThePictureName) {
    dir.write("pics/map.png", "png");
    fs::create_directory(root);
    EXPECT_EQ(copy("pics/map.png"), join_path(root, "map.png"));
    EXPECT_EQ(dir.read("layers/map.png"), "png");
}

// map.png and map_1.png are taken, so the first free name is map_2.png. The existing pictures keep
// their content.
TEST_F(CopyImageIntoRoot, TakenNamesGetTheNextCounter) {
    dir.write("pics/map.png", "new");
    dir.write("layers/map.png", "0");
    dir.write("layers/map_1.png", "1");
    EXPECT_EQ(copy("pics/map.png"), join_path(root, "map_2.png"));
    EXPECT_EQ(dir.read("layers/map_2.png"), "new");
    EXPECT_EQ(dir.read("layers/map.png"), "0");
}

// The stem's own "_1" is not read as a counter: with plan_1.png and plan_1_1.png taken, the result
// is plan_1_2.png and not plan_2.png.
TEST_F(CopyImageIntoRoot, CounterGoesAfterTheStemsOwnDigits) {
    dir.write("pics/plan_1.png", "new");
    dir.write("layers/plan_1.png", "0");
    dir.write("layers/plan_1_1.png", "1");
    EXPECT_EQ(copy("pics/plan_1.png"), join_path(root, "plan_1_2.png"));
}

// No one has created the root here, so the copy has to do it.
TEST_F(CopyImageIntoRoot, MissingRootFolderIsCreated) {
    dir.write("pics/icon.svg", "svg");
    EXPECT_EQ(copy("pics/icon.svg"), join_path(root, "icon.svg"));
}

struct RefusedPicture {
    const char* name;
    std::string picture;
};

// Joins the parameter interface to the existing fixture, so the refusal rows can use its copy()
// and root.
class CopyImageIntoRootRefusal : public CopyImageIntoRoot,
                                 public ::testing::WithParamInterface<RefusedPicture> {};

TEST_P(CopyImageIntoRootRefusal, AnswersNullWithoutMessage) {
    dir.write("pics/.png", "x");
    dir.write("pics/noext", "x");
    dir.write("pics/map.", "x");
    // A folder with a picture's name: a fitting extension is not enough, the source must be a
    // file.
    fs::create_directories(dir.path() / "pics/folder.png");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(copy(GetParam().picture), std::nullopt);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // The picture is refused before the root folder is created, so a refusal leaves no trace.
    EXPECT_FALSE(fs::exists(root));
}

INSTANTIATE_TEST_SUITE_P(Pictures, CopyImageIntoRootRefusal,
                         ::testing::Values(RefusedPicture{"OnlyADotName", "pics/.png"},
                                           RefusedPicture{"NoExtension", "pics/noext"},
                                           RefusedPicture{"EmptyExtension", "pics/map."},
                                           RefusedPicture{"Folder", "pics/folder.png"},
                                           RefusedPicture{"Missing", "pics/missing.png"},
                                           RefusedPicture{"ParentName", "pics/.."}),
                         [](const auto& row) { return std::string(row.param.name); });

// Without a root there is nowhere to copy to, so even a valid picture gives no value.
TEST(CopyImageIntoRootNoRoot, UnknownRootAnswersNull) {
    testing::TempDir dir;
    EXPECT_EQ(copy_image_into_root(dir.write("map.png", "x"), std::nullopt), std::nullopt);
}

struct HashCase {
    const char* name;
    std::string content;
    std::string digest;
};

class HashFile : public ::testing::TestWithParam<HashCase> {};

// The comparison is on the text, so upper-case digits would fail.
TEST_P(HashFile, GivesTheSha256InLowerCaseHex) {
    testing::TempDir dir;
    EXPECT_EQ(hash_file(dir.write("file", GetParam().content)), GetParam().digest);
}

// Bytes 0, 1, ... 250, 0, 1... over one piece of the read and one byte more.
std::string over_one_piece() {
    // The one byte over 1 MiB forces a second, very short read, whose byte must still enter the
    // digest.
    std::string bytes(1024 * 1024 + 1, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

// An empty file has a digest like any other; it must not be confused with a file that cannot be
// read, which gives no value.
INSTANTIATE_TEST_SUITE_P(
    Contents, HashFile,
    ::testing::Values(
        HashCase{"Empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        HashCase{"Abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        HashCase{"OneMebibyteAndOne", over_one_piece(),
                 "5769f52bc3eef28afa39c6fc68cadb7d0bd69812ae3a3d71452f519ec3c7aa56"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(HashFileFailure, MissingFileAndFolderAnswerAbsentWithoutMessage) {
    testing::TempDir dir;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(hash_file(dir.text("missing.exe")), std::nullopt);
    // A folder exists but has no bytes to hash, so it is answered like a missing file.
    EXPECT_EQ(hash_file(dir.text()), std::nullopt);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(DeleteFile, RemovesAFileOnly) {
    testing::TempDir dir;
    const std::string file = dir.write("old.log", "x");
    fs::create_directory(dir.path() / "empty");
    // The link is made before its target exists, and the result is kept so that the skip can wait
    // until the checks that need no link have run.
    const bool linked = dir.link("target.log", "link.log");
    const std::string target = dir.write("target.log", "kept");

    EXPECT_TRUE(delete_file(file));
    EXPECT_FALSE(fs::exists(file));
    // The file is already gone, and deleting nothing answers false.
    EXPECT_FALSE(delete_file(file));
    // Even an empty folder is refused, although the system could remove it as easily as a file.
    EXPECT_FALSE(delete_file(dir.text("empty")));
    EXPECT_TRUE(fs::is_directory(dir.path() / "empty"));
    if (!linked) GTEST_SKIP() << testing::kNoLinks;
    // Removes the link itself; the file it points to keeps its content.
    EXPECT_TRUE(delete_file(dir.text("link.log")));
    EXPECT_EQ(dir.read("target.log"), "kept");
}

}  // namespace
}  // namespace nex
