// A save as an ordinary user: a file the user may not write is not replaced, even in a folder the
// user may write, where the rename alone would succeed. The suites run as root, so each case runs
// in a child process that has become another user.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/temp_dir.h"
#include "utils/text_file.h"

namespace nex {
namespace {

constexpr uid_t kUser = 65534;   // nobody
constexpr uid_t kOther = 65533;  // someone else again

// What write_file answers in a child that runs as `user`: 1 true, 0 false, -1 could not become it.
int write_as(uid_t user, const std::string& path, const std::string& content) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setresgid(user, user, user) != 0 || ::setresuid(user, user, user) != 0) ::_exit(2);
        ::_exit(write_file(path, content) ? 1 : 0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status) == 2 ? -1 : WEXITSTATUS(status);
}

TEST(FileRights, AFileTheUserMayNotWriteIsNotReplaced) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
    struct Case {
        const char* name;
        uid_t owner;
        mode_t mode;
        bool written;
    };
    const Case cases[] = {
        {"config.json, read-only for everyone", kUser, 0444, false},
        {"owned by another, writable by its owner only", kOther, 0644, false},
        {"owned by the user, writable", kUser, 0644, true},
        {"owned by another, writable by all", kOther, 0666, true},
    };
    testing::TempDir dir;
    ASSERT_EQ(::chmod(dir.text().c_str(), 0777), 0);  // the folder lets anyone rename into it
    for (const Case& c : cases) {
        const std::string path = dir.write(std::string(c.name) + "/config.json", "old");
        ASSERT_EQ(::chmod(dir.text(c.name).c_str(), 0777), 0);
        ASSERT_EQ(::chown(path.c_str(), c.owner, c.owner), 0);
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        EXPECT_EQ(write_as(kUser, path, "new"), c.written ? 1 : 0) << c.name;
        EXPECT_EQ(dir.read(std::string(c.name) + "/config.json"), c.written ? "new" : "old")
            << c.name;
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.mode) << c.name;
    }
}

TEST(FileRights, RootMayWriteAReadOnlyFileAsTheSystemLetsIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "runs as root";
    testing::TempDir dir;
    const std::string path = dir.write("config.json", "old");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    EXPECT_TRUE(write_file(path, "new"));
    EXPECT_EQ(dir.read("config.json"), "new");
}

}  // namespace
}  // namespace nex
