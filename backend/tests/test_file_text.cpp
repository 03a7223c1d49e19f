/*
 * Runs read_text_file, write_file and get_conf_data on real files, each test in a temporary folder
 * of its own. Two tables drive the encoding rules, one from bytes to text and one from text to
 * bytes; the single tests cover replacing, failing, links, permissions and joining. What reaches
 * stderr is part of the tested behaviour, so many tests wrap the call in a capture, which must be
 * ended before the next one starts. Disk failures are simulated by a ScopedFileFault that lives
 * until its test ends.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <string>
#include <system_error>

#include "support/temp_dir.h"
#include "utils/file_fault.h"
#include "utils/text_file.h"

namespace nex {
namespace {

using namespace std::string_literals;
using ::testing::HasSubstr;
using ::testing::StartsWith;
namespace fs = std::filesystem;

// U+FFFD, the replacement character, in UTF-8: what a decoded text holds where its bytes made no
// sense.
const std::string kFffd = "\xEF\xBF\xBD";

// The stderr lines a read is expected to give. The last value means both lines, the fallback line
// first.
enum class Messages { None, Fallback, FallbackAndProblem };

// The bytes are a std::string and not a C string because UTF-16 input contains NUL bytes.
struct ReadCase {
    const char* name;
    std::string bytes;
    std::string text;
    Messages messages;
};

class ReadTextFile : public ::testing::TestWithParam<ReadCase> {};

// A byte order mark decides the encoding and is dropped from the text. Without one, valid UTF-8 is
// kept as it is, and anything else is read as windows-1252.
TEST_P(ReadTextFile, DecodesByMarkThenUtf8ThenWindows1252) {
    const auto& c = GetParam();
    testing::TempDir dir;
    const std::string path = dir.write("file.txt", c.bytes);

    ::testing::internal::CaptureStderr();
    const TextRead read = read_text_file(path);
    const std::string messages = ::testing::internal::GetCapturedStderr();

    // This has to be an ASSERT: the next line dereferences the optional.
    ASSERT_TRUE(read.text.has_value()) << read.error;
    EXPECT_EQ(*read.text, c.text);
    std::string expected;
    if (c.messages != Messages::None) expected += path + " was not a UTF8, trying windows-1252\n";
    if (c.messages == Messages::FallbackAndProblem) {
        expected += path + " met a problem in decoding, still sending the decoded string.\n";
    }
    EXPECT_EQ(messages, expected);
}

// The byte FF shows the order of the choices: alone it becomes U+00FF through windows-1252, but
// after a UTF-8 mark it becomes U+FFFD. In Utf16OddByte, FF FE 41 00 42 gives "A", then U+FFFD for
// the byte left without a pair. The s suffix keeps the NULs that a plain literal would end at, and
// the split literals stop a hex escape from swallowing the letter A after it.
INSTANTIATE_TEST_SUITE_P(
    Encodings, ReadTextFile,
    ::testing::Values(ReadCase{"Empty", "", "", Messages::None},
                      ReadCase{"Utf8MarkOnly", "\xEF\xBB\xBF", "", Messages::None},
                      ReadCase{"Utf8MarkRemoved",
                               "\xEF\xBB\xBF"
                               "A::1",
                               "A::1", Messages::None},
                      ReadCase{"Utf8", "\xC3\xA9", "\xC3\xA9", Messages::None},
                      ReadCase{"LineEndsKept", "a\r\nb\n", "a\r\nb\n", Messages::None},
                      ReadCase{"Windows1252Accent", "\xE9", "\xC3\xA9", Messages::Fallback},
                      ReadCase{"Windows1252Euro", "1\x80", "1\xE2\x82\xAC", Messages::Fallback},
                      ReadCase{"OneByteFF", "\xFF", "\xC3\xBF", Messages::Fallback},
                      ReadCase{"Utf16Le",
                               "\xFF\xFE"
                               "A\0B\0"s,
                               "AB", Messages::None},
                      ReadCase{"Utf16Be", "\xFE\xFF\0A"s, "A", Messages::None},
                      ReadCase{"Utf16MarkOnly", "\xFE\xFF", "", Messages::None},
                      ReadCase{"Utf8MarkThenBadByte", "\xEF\xBB\xBF\xFF", kFffd,
                               Messages::FallbackAndProblem},
                      ReadCase{"Utf16OddByte",
                               "\xFF\xFE"
                               "A\0B"s,
                               "A" + kFffd, Messages::FallbackAndProblem}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ReadTextFileFailure, MissingFileAndFolderCannotBeOpened) {
    testing::TempDir dir;
    // The second path is the temporary folder itself, which exists but is not a text file.
    for (const auto& path : {dir.text("missing.txt"), dir.text()}) {
        const TextRead read = read_text_file(path);
        EXPECT_FALSE(read.text.has_value()) << path;
        EXPECT_THAT(read.error, StartsWith("Could not open file : ")) << path;
        // A reason must follow the prefix; its wording is left open because it may differ between
        // systems.
        EXPECT_GT(read.error.size(), std::string("Could not open file : ").size());
    }
}

struct WriteCase {
    const char* name;
    std::string file;
    std::string content;
    std::string bytes;
};

class WriteFile : public ::testing::TestWithParam<WriteCase> {};

// Neither out nor out/new exists beforehand, so a true answer also shows that missing parent
// folders are made.
TEST_P(WriteFile, WritesUtf8OrWindows1252ForCsvAndCreatesFolders) {
    const auto& c = GetParam();
    testing::TempDir dir;
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(write_file(dir.text("out/new/" + c.file), c.content));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(dir.read("out/new/" + c.file), c.bytes);
    // Nothing but the file is left in its folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "out/new"), {}), 1);
}

// Only a lower-case .csv extension selects windows-1252: the euro sign E2 82 AC is written as the
// single byte 80 in list.csv but stays three bytes in data.CSV. A file named just .csv has no
// extension by the std::filesystem rules, so it stays UTF-8 too.
INSTANTIATE_TEST_SUITE_P(
    Files, WriteFile,
    ::testing::Values(WriteCase{"CsvEuro", "list.csv", "\xE2\x82\xAC", "\x80"},
                      WriteCase{"CsvAccents", "list.csv", "n\xC3\xA9;\xC3\xBC\r\n",
                                "n\xE9;\xFC\r\n"},
                      WriteCase{"CsvLastExtension", "list.tar.csv", "\xC3\xA9", "\xE9"},
                      WriteCase{"TextEuro", "list.txt", "\xE2\x82\xAC", "\xE2\x82\xAC"},
                      WriteCase{"UpperCaseCsvIsNotCsv", "data.CSV", "\xE2\x82\xAC", "\xE2\x82\xAC"},
                      WriteCase{"DotNameHasNoExtension", ".csv", "\xE2\x82\xAC", "\xE2\x82\xAC"},
                      WriteCase{"BytesExact", "a.txt", "a\nb", "a\nb"},
                      WriteCase{"Empty", "config.json", "", ""}),
    [](const auto& row) { return std::string(row.param.name); });

// The new text is shorter than the old, so a write over the old bytes without cutting the file
// would leave a visible tail.
TEST(WriteFileReplace, ReplacesTheWholeContentOfAnExistingFile) {
    testing::TempDir dir;
    const std::string path = dir.write("config.json", "a much longer old content");
    EXPECT_TRUE(write_file(path, "{}"));
    EXPECT_EQ(dir.read("config.json"), "{}");
}

// The check mark U+2713 has no windows-1252 code, so the text cannot be stored as CSV and the old
// file must survive.
TEST(WriteFileReplace, CheckMarkInAnExistingCsvLeavesItUnchanged) {
    testing::TempDir dir;
    const std::string path = dir.write("list.csv", "old");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(write_file(path, "\xE2\x9C\x93"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Can't write file : " + path + ".\n");
    EXPECT_EQ(dir.read("list.csv"), "old");
}

TEST(WriteFileReplace, UnencodableNewCsvCreatesNothing) {
    testing::TempDir dir;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(write_file(dir.text("out/list.csv"), "\xE2\x9C\x93"));
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), StartsWith("Can't write file : "));
    // Even the parent folder must be absent after the refusal, not just the file.
    EXPECT_FALSE(fs::exists(dir.path() / "out"));
}

TEST(WriteFileReplace, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    testing::TempDir dir;
    const std::string path = dir.write("data.json", "old data");
    // An empty error_code lets a step go ahead, so only the Write step fails here, as on a full
    // disk.
    ScopedFileFault fault([](FileStep step, std::string_view) {
        return step == FileStep::Write ? std::make_error_code(std::errc::no_space_on_device)
                                       : std::error_code{};
    });
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(write_file(path, "new data"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(dir.read("data.json"), "old data");
    // The one entry allowed is data.json itself; a leftover temporary file would make two.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1);
}

TEST(WriteFileReplace, FailedWriteOfANewFileLeavesNoFile) {
    testing::TempDir dir;
    // This fault answers an error whatever the step, and there is no old file to fall back on, so
    // the folder must end up empty.
    ScopedFileFault fault(
        [](FileStep, std::string_view) { return std::make_error_code(std::errc::io_error); });
    EXPECT_FALSE(write_file(dir.text("new.json"), "x"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 0);
}

TEST(WriteFileReplace, FolderAtThePathFailsWithoutMessage) {
    testing::TempDir dir;
    fs::create_directory(dir.path() / "folder");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(write_file(dir.text("folder"), "x"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(fs::is_directory(dir.path() / "folder"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1);
}

TEST(WriteFileReplace, LinkKeepsPointingAtTheFileThatGetsTheContent) {
    testing::TempDir dir;
    dir.write("real/config.json", "old");
    if (!dir.link("real/config.json", "config.json")) GTEST_SKIP() << testing::kNoLinks;
    EXPECT_TRUE(write_file(dir.text("config.json"), "new"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "config.json"));
    EXPECT_EQ(dir.read("real/config.json"), "new");
}

#ifndef _WIN32  // POSIX permission bits and owners; Windows keeps its own (its suite tests them)
// Owner-only access is narrower than what a new file usually gets, so a replacement that did not
// carry the mode over would show.
TEST(WriteFileReplace, KeepsThePermissionsOfTheFile) {
    testing::TempDir dir;
    const std::string path = dir.write("private.conf", "old");
    const auto mode = fs::perms::owner_read | fs::perms::owner_write;
    fs::permissions(path, mode);
    EXPECT_TRUE(write_file(path, "new"));
    EXPECT_EQ(fs::status(path).permissions(), mode);
}

// Owner and group get different numbers, so mixing them up would fail. The mask 07777 drops the
// file type bits that st_mode also holds.
TEST(WriteFileReplace, KeepsTheOwnerAndGroupOfTheFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the super-user can give a file to another owner";
    testing::TempDir dir;
    const std::string path = dir.write("shared.json", "old");
    ASSERT_EQ(::chown(path.c_str(), 4321, 4322), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
    EXPECT_TRUE(write_file(path, "new"));
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, 4321u);
    EXPECT_EQ(after.st_gid, 4322u);
    EXPECT_EQ(after.st_mode & 07777, 0664u);
    EXPECT_EQ(dir.read("shared.json"), "new");
}
#endif

// A missing file is skipped without a message, and CR LF follows each file, the last one included:
// 4 + 2 + 4 + 2 = 12 bytes.
TEST(GetConfData, JoinsExistingFilesWithCrLf) {
    testing::TempDir dir;
    const std::string first = dir.write("a.conf", "A::1");
    const std::string third = dir.write("b.conf", "B::2");
    ::testing::internal::CaptureStderr();
    const std::string joined = get_conf_data({first, dir.text("missing.conf"), third});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(joined, "A::1\r\nB::2\r\n");
    EXPECT_EQ(joined.size(), 12u);
}

// Unlike a missing path, one that exists but cannot be read is reported, and the files after it
// are still joined.
TEST(GetConfData, SkipsAnUnreadableEntryWithAMessage) {
    testing::TempDir dir;
    const std::string file = dir.write("a.conf", "A::1");
    fs::create_directory(dir.path() / "folder.conf");
    ::testing::internal::CaptureStderr();
    const std::string joined = get_conf_data({dir.text("folder.conf"), file});
    EXPECT_THAT(
        ::testing::internal::GetCapturedStderr(),
        StartsWith("Could not read file " + dir.text("folder.conf") + " : Could not open file : "));
    EXPECT_EQ(joined, "A::1\r\n");
}

// The byte E9 is not valid UTF-8 here, so it goes through the windows-1252 fallback and comes out
// as C3 A9, with the same message as a direct read.
TEST(GetConfData, DecodesLikeReadFile) {
    testing::TempDir dir;
    const std::string file = dir.write("legacy.conf", "K::\xE9");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(get_conf_data({file}), "K::\xC3\xA9\r\n");
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("was not a UTF8"));
}

}  // namespace
}  // namespace nex
