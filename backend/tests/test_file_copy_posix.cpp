// The system's side of a folder copy on POSIX: what the copied files keep, what is refused, and a
// copy between two file systems, where the fastest way is refused and the next one is taken.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"
#include "utils/tree_copy.h"

namespace nex {
namespace {

namespace fs = std::filesystem;

TEST(PosixFolderCopy, FilesKeepTheirPermissionsLessTheMask) {
    struct Case {
        std::string name;
        mode_t mode;
    };
    const Case cases[] = {{"program", 0755}, {"private.cfg", 0600}, {"data.bin", 0644}};
    testing::TempDir dir;
    for (const Case& c : cases) {
        ASSERT_EQ(::chmod(dir.write("a/" + c.name, "x").c_str(), c.mode), 0);
    }
    const mode_t previous = ::umask(022);
    const bool copied = copy_folder(dir.text("a"), dir.text("out"));
    ::umask(previous);
    ASSERT_TRUE(copied);
    for (const Case& c : cases) {
        struct stat info {};
        ASSERT_EQ(::stat(dir.text("out/" + c.name).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.mode) << c.name;
    }
}

TEST(PosixFolderCopy, ANamedPipeIsAFailedEntryWithoutWaitingForAWriter) {
    testing::TempDir dir;
    dir.write("a/top.txt", "top");
    ASSERT_EQ(::mkfifo(dir.text("a/pipe").c_str(), 0644), 0);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(copy_folder(dir.text("a"), dir.text("out")));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(dir.text("a/pipe")), std::string::npos);
    EXPECT_FALSE(fs::exists(dir.path() / "out"));
}

TEST(PosixFolderCopy, BetweenTwoFileSystemsTheContentArrivesWhole) {
    // Shared memory is a file system of its own; the copy cannot be asked of one file system.
    std::error_code error;
    const fs::path other = fs::temp_directory_path(error);
    struct stat shm {
    }, temp{};
    if (::stat("/dev/shm", &shm) != 0 || ::stat(other.c_str(), &temp) != 0 ||
        shm.st_dev == temp.st_dev || ::access("/dev/shm", W_OK) != 0) {
        GTEST_SKIP() << "no second writable file system";
    }
    const fs::path source = fs::path("/dev/shm") / ("nex-copy-" + std::to_string(::getpid()));
    fs::create_directories(source / "sub");
    std::string bytes((9 << 20) + 1, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i % 251);
    std::ofstream(source / "sub/big.bin", std::ios::binary) << bytes;
    testing::TempDir dir;
    CopyCounter counter;
    const bool copied = copy_folder(source.string(), dir.text("out"), &counter);
    fs::remove_all(source, error);
    ASSERT_TRUE(copied);
    EXPECT_EQ(dir.read("out/sub/big.bin"), bytes);
    EXPECT_EQ(counter.bytes.load(), bytes.size());
}

}  // namespace
}  // namespace nex
