// The configuration folder of a hosted application and version.
#include <gtest/gtest.h>

#include <filesystem>

#include "state/app_config.h"
#include "state/states.h"
#include "support/temp_dir.h"

namespace nex {
namespace {

class AppConfigTest : public ::testing::Test {
protected:
    AppConfigTest() {
        state_ = app_state_in(dir_.text());
        std::filesystem::create_directories(dir_.path() / "public/execs_config/OSTREL/3.2.0.1");
        std::filesystem::create_directories(dir_.path() / "public/execs_config/outside");
    }

    std::string folder(const std::string& relative) const {
        return dir_.text("public/execs_config/" + relative);
    }

    testing::TempDir dir_;
    AppState state_;
};

TEST_F(AppConfigTest, ExistingVersionFolderElseDefault) {
    EXPECT_EQ(get_app_config_path(state_, AppTypes::OL, "3.2.0.1"), folder("OSTREL/3.2.0.1"));
    EXPECT_EQ(get_app_config_path(state_, AppTypes::OL, "3.2.0.2"), folder("OSTREL/default"));
    EXPECT_EQ(get_app_config_path(state_, AppTypes::OL, std::nullopt), folder("OSTREL/default"));
    EXPECT_EQ(get_app_config_path(state_, AppTypes::KV, std::nullopt), folder("KORVEL/default"));
    EXPECT_EQ(get_app_config_path(state_, AppTypes::KVM, std::nullopt),
              folder("KORVEL_MANAGER/default"));
    EXPECT_EQ(get_app_config_path(state_, AppTypes::FX, std::nullopt), folder("FARNEX/default"));
}

TEST_F(AppConfigTest, AVersionThatIsNotOneFolderNameGivesDefault) {
    // Each of these names an existing folder when joined as it is.
    const std::string versions[] = {"",           ".",         "..",       R"(..\outside)",
                                    "../outside", dir_.text(), "3.2.0.1/."};
    for (const std::string& version : versions) {
        EXPECT_EQ(get_app_config_path(state_, AppTypes::OL, version), folder("OSTREL/default"))
            << version;
    }
}

#ifndef _WIN32  // The host's paths in POSIX syntax; test_paths_win32.cpp has the Windows host's.
TEST_F(AppConfigTest, WithoutExecutableFolderTheRelativePathInNormalForm) {
    state_ = app_state_in(std::nullopt);
    EXPECT_EQ(get_app_config_path(state_, AppTypes::OL, "3.2.0.1"),
              "public/execs_config/OSTREL/default");
}
#endif

}  // namespace
}  // namespace nex
