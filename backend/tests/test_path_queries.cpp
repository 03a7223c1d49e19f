// File-system questions about paths and the user data folders.
#include <gtest/gtest.h>

#include <filesystem>

#include "state/roots.h"
#include "state/states.h"
#include "support/fake_platform.h"
#include "support/reported_lines.h"
#include "support/temp_dir.h"
#include "utils/path_queries.h"

namespace nex {
namespace {

namespace fs = std::filesystem;

class PathQueriesTest : public ::testing::Test {
protected:
    PathQueriesTest() {
        dir_.write("file.txt", "x");
        // The hidden file is the sole entry of this folder, so the emptiness test also shows that
        // hidden entries count.
        dir_.write("full/.hidden", "");
        fs::create_directories(dir_.path() / "empty");
        // links_ stays false as soon as one link cannot be made, and the tests that need links
        // then skip. The target "missing" is not created anywhere, so broken-link leads nowhere.
        links_ = dir_.link("file.txt", "link-to-file") && dir_.link("empty", "link-to-folder") &&
                 dir_.link("missing", "broken-link");
    }

    std::string at(const std::string& name) const { return dir_.text(name); }

    testing::TempDir dir_;
    bool links_ = false;
};

TEST_F(PathQueriesTest, ExistenceFollowsLinks) {
    if (!links_) GTEST_SKIP() << testing::kNoLinks;
    // A broken link and a path below a plain file must both give a simple false, as a missing name
    // does.
    const std::pair<std::string, bool> cases[] = {
        {"file.txt", true}, {"empty", true},        {"link-to-file", true},
        {"missing", false}, {"broken-link", false}, {"file.txt/below", false},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(path_exists(at(name)), expected) << name;
    }
    EXPECT_FALSE(path_exists(""));
}

TEST_F(PathQueriesTest, StoredBackslashPathsReachTheFile) {
    // The folder is in the host's own form and the rest uses backslashes, so this must find the
    // file whichever separator the host prefers.
    EXPECT_TRUE(path_exists(dir_.text() + R"(\full\.hidden)"));
    EXPECT_TRUE(is_directory(dir_.text() + R"(\full\)"));
}

TEST_F(PathQueriesTest, DirectoryIsAFolderOrALinkToOne) {
    if (!links_) GTEST_SKIP() << testing::kNoLinks;
    const std::pair<std::string, bool> cases[] = {
        {"empty", true},    {"link-to-folder", true}, {"file.txt", false},
        {"missing", false}, {"link-to-file", false},  {"broken-link", false},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(is_directory(at(name)), expected) << name;
    }
}

TEST_F(PathQueriesTest, EmptyOnlyForAFolderWithoutEntries) {
    if (!links_) GTEST_SKIP() << testing::kNoLinks;
    // A false answer does not mean that there are entries: a plain file and a missing path give
    // false as well.
    const std::pair<std::string, bool> cases[] = {
        {"empty", true},     {"link-to-folder", true}, {"full", false},
        {"file.txt", false}, {"missing", false},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(is_empty(at(name)), expected) << name;
    }
}

TEST_F(PathQueriesTest, CheckPathExistResolvesAgainstTheExecutableFolder) {
    const AppState state = app_state_in(dir_.text());
    dir_.write("public/config/config.json", "{}");
    EXPECT_TRUE(path_exists(resolve_relative_path(state, R"(public\config\config.json)")));
    EXPECT_FALSE(path_exists(resolve_relative_path(state, R"(public\config\data.json)")));
}

// Pairs a variable with the function that reads it, so the same two tests run for both user
// folders.
struct UserFolderCase {
    const char* variable;
    std::optional<std::string> (*lookup)(platform::Platform&);
};

class UserFolderTest : public ::testing::TestWithParam<UserFolderCase> {
protected:
    testing::FakePlatform fake_;
};

TEST_P(UserFolderTest, ValueAsSetWithoutCheckingTheDisk) {
    fake_.env[GetParam().variable] = R"(C:\Users\Léa\AppData\nowhere)";
    EXPECT_EQ(GetParam().lookup(fake_), R"(C:\Users\Léa\AppData\nowhere)");
}

TEST_P(UserFolderTest, MissingOrInvalidIsReportedOnStandardError) {
    const std::string variable = GetParam().variable;
    testing::ReportedLines reported;
    EXPECT_EQ(GetParam().lookup(fake_), std::nullopt);
    EXPECT_EQ(reported.take(), "Could not find " + variable + " directory : variable missing\n");

    // The earlier take() emptied the captured text, so the next check sees just the new line. An
    // unreadable value gives no folder either, but is reported with its own reason.
    fake_.env_invalid.push_back(variable);
    EXPECT_EQ(GetParam().lookup(fake_), std::nullopt);
    EXPECT_EQ(reported.take(), "Could not find " + variable + " directory : not valid Unicode\n");
}

INSTANTIATE_TEST_SUITE_P(Folders, UserFolderTest,
                         ::testing::Values(UserFolderCase{"APPDATA", get_appdata},
                                           UserFolderCase{"LOCALAPPDATA", get_localappdata}));

#ifndef _WIN32
TEST(UserFolderStandIns, XdgThenHome) {
    testing::FakePlatform fake;
    // Values are added from the weakest source up and none is removed: HOME gives
    // /home/lea/.config, XDG_CONFIG_HOME wins over it, and APPDATA wins over both.
    fake.env["HOME"] = "/home/lea";
    EXPECT_EQ(get_appdata(fake), "/home/lea/.config");
    EXPECT_EQ(get_localappdata(fake), "/home/lea/.local/share");
    fake.env["XDG_CONFIG_HOME"] = "/xdg/config";
    fake.env["XDG_DATA_HOME"] = "/xdg/data";
    EXPECT_EQ(get_appdata(fake), "/xdg/config");
    EXPECT_EQ(get_localappdata(fake), "/xdg/data");
    fake.env["APPDATA"] = "/roaming";
    EXPECT_EQ(get_appdata(fake), "/roaming");
}
#endif

}  // namespace
}  // namespace nex
