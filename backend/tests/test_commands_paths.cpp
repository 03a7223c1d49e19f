// The path, folder and catalogue commands as the pages send them, through the dispatcher.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/command_harness.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"

namespace nex {
namespace {

using Json = nlohmann::ordered_json;

// Lays out a launcher package with config.json but no data.json, one OSTREL version folder, 3.2,
// and an empty folder outside the package. The tests rely on what is absent as much as on what is
// there.
class PathCommandsTest : public testing::PackageTest {
protected:
    PathCommandsTest() : PackageTest("pkg/launcher/nex") {
        dir_.write("pkg/launcher/public/config/config.json", "{}");
        std::filesystem::create_directories(dir_.path() /
                                            "pkg/launcher/public/execs_config/OSTREL/3.2");
        std::filesystem::create_directories(dir_.path() / "empty");
    }

    std::string at(const std::string& relative) const { return dir_.text(relative); }
};

TEST_F(PathCommandsTest, RootsAndSharedFiles) {
    EXPECT_EQ(value("get_exec_path"), at("pkg/launcher"));
    EXPECT_EQ(value("get_folder_root_path", {{"rootName", "POPUP"}}),
              at("pkg/launcher/public/popup"));
    // Root names match by exact case, and an unknown or empty name answers null rather than an
    // error.
    EXPECT_EQ(value("get_folder_root_path", {{"rootName", "Popup"}}), nullptr);
    EXPECT_EQ(value("get_folder_root_path", {{"rootName", ""}}), nullptr);
    EXPECT_EQ(value("get_nex_file", {{"file", "config"}}),
              at("pkg/launcher/public/config/config.json"));
    // The path is answered although data.json does not exist, so a caller cannot take the answer
    // as proof of a file.
    EXPECT_EQ(value("get_nex_file", {{"file", "data"}}),
              at("pkg/launcher/public/config/data.json"));
}

#ifndef _WIN32  // The host's paths in POSIX syntax; test_paths_win32.cpp has the Windows host's.
TEST_F(PathCommandsTest, StoredPathsResolveFromTheFirstCommand) {
    // Only the placeholder is replaced. The backslashes after it are kept even on a POSIX host, so
    // the expected text mixes both separators.
    EXPECT_EQ(value("resolve_relative_path", {{"path", R"(<PROJECTS>\Site A\P1)"}}),
              at("PROJETS") + R"(\Site A\P1)");
    // An empty path resolves to the executable folder itself.
    EXPECT_EQ(value("resolve_relative_path", {{"path", ""}}), at("pkg/launcher"));
    // The reverse direction: a path under a root gets that root's placeholder, whose name may
    // differ from the folder's, as PROJECTS and PROJETS do.
    EXPECT_EQ(value("compute_root_path", {{"path", at("PROJETS/Site A/P1")}}),
              "<PROJECTS>/Site A/P1");
    EXPECT_EQ(value("compute_root_path", {{"path", at("pkg/launcher/public/layers/map.png")}}),
              "<LAYERS>/map.png");
    // A path under no root comes back unchanged, not made absolute.
    EXPECT_EQ(value("compute_root_path", {{"path", "sub/x"}}), "sub/x");
}

// The two parent commands differ at the top: for `/` get_folder_parent answers an empty string and
// get_parent null. Both treat a backslash as a separator here, and get_parent places `sub\x` under
// the executable folder. get_basename drops only the last extension, so `report.v2.txt` gives
// `report.v2`, and a leading dot does not start one.
TEST_F(PathCommandsTest, ParentsAndStems) {
    const struct {
        const char* command;
        std::string path;
        Json expected;
    } cases[] = {
        {"get_folder_parent", R"(<PROJECTS>\P1)", at("PROJETS")},
        {"get_folder_parent", "/a/b/c.txt", "/a/b"},
        {"get_folder_parent", "/a", "/"},
        {"get_folder_parent", "/", ""},
        {"get_parent", "/a/b/c.txt", "/a/b"},
        {"get_parent", "/", nullptr},
        {"get_parent", R"(sub\x)", at("pkg/launcher/sub")},
        {"get_basename", R"(C:\tools\viewer.exe)", "viewer"},
        {"get_basename", "/a/report.v2.txt", "report.v2"},
        {"get_basename", "/a/.profile", ".profile"},
        {"get_basename", "/a/dir/", "dir"},
        {"get_basename", "/a/..", nullptr},
        {"get_basename", "/", nullptr},
        // As given: the placeholder is not expanded.
        {"get_basename", R"(<PROJECTS>\P1.kv)", "P1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(value(c.command, {{"path", c.path}}), c.expected) << c.command << " " << c.path;
    }
}
#endif

TEST_F(PathCommandsTest, FileSystemQuestions) {
    // check_path_exist resolves a relative path against the executable folder and accepts
    // backslashes on every host, unlike is_directory below.
    EXPECT_EQ(value("check_path_exist", {{"filePath", R"(public\config\config.json)"}}), true);
    EXPECT_EQ(value("check_path_exist", {{"filePath", R"(public\config\data.json)"}}), false);
    EXPECT_EQ(value("is_directory", {{"filePath", at("empty")}}), true);
    EXPECT_EQ(value("is_directory", {{"filePath", at("pkg/launcher/public/config/config.json")}}),
              false);
    // As given: relative to the current folder, not to the executable folder.
    EXPECT_EQ(value("is_directory", {{"filePath", "public"}}),
              std::filesystem::is_directory("public"));
    EXPECT_EQ(value("is_empty", {{"path", at("empty")}}), true);
    EXPECT_EQ(value("is_empty", {{"path", at("pkg")}}), false);
    // A missing folder also answers false, so false does not mean that the folder has entries.
    EXPECT_EQ(value("is_empty", {{"path", at("missing")}}), false);
}

TEST_F(PathCommandsTest, ApplicationConfigurationFolder) {
    const auto base = [this](const std::string& folder) {
        return at("pkg/launcher/public/execs_config/" + folder);
    };
    EXPECT_EQ(value("get_app_config_path", {{"appId", "OL"}, {"versionOpt", "3.2"}}),
              base("OSTREL/3.2"));
    EXPECT_EQ(value("get_app_config_path", {{"appId", "OL"}, {"versionOpt", "3.3"}}),
              base("OSTREL/default"));
    EXPECT_EQ(value("get_app_config_path", {{"appId", "OL"}, {"versionOpt", nullptr}}),
              base("OSTREL/default"));
    // Leaving out versionOpt counts the same as sending null.
    EXPECT_EQ(value("get_app_config_path", {{"appId", "KVM"}}), base("KORVEL_MANAGER/default"));
    // Joined as it is, this version would lead back to the existing 3.2 folder, yet it gives
    // default because it is more than one folder name.
    EXPECT_EQ(value("get_app_config_path", {{"appId", "OL"}, {"versionOpt", "../OSTREL/3.2"}}),
              base("OSTREL/default"));
    // appId has no fallback: without it the command fails, and the whole error text is compared.
    testing::CommandAnswer missing = answer("get_app_config_path", {{"versionOpt", "3.2"}});
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.value,
              "invalid args `appId` for command `get_app_config_path`: command get_app_config_path "
              "missing required key appId");
}

TEST_F(PathCommandsTest, Catalogues) {
    EXPECT_EQ(value("get_app_config_files").size(), 6u);
    // A null appType is the same as none: the full list of six.
    EXPECT_EQ(value("get_app_config_files", {{"appType", nullptr}}).size(), 6u);
    // A known application without files of its own gives an empty list, whereas the lowercase `kv`
    // below is not a known name and fails.
    EXPECT_EQ(value("get_app_config_files", {{"appType", "FX"}}), Json::array());
    // KVM is given the same list as KV.
    EXPECT_EQ(value("get_app_config_files", {{"appType", "KVM"}}),
              value("get_app_config_files", {{"appType", "KV"}}));
    EXPECT_FALSE(answer("get_app_config_files", {{"appType", "kv"}}).ok);
    Json project = value("get_project_config_files");
    // Stops the test here if the list is not exactly one entry, since project[0] is read next.
    ASSERT_EQ(project.size(), 1u);
    // Comparing the dumped text also fixes the order of the keys, which ordered_json keeps as
    // inserted, and shows `app` present as null rather than left out.
    EXPECT_EQ(
        project[0].dump(),
        R"({"name":"PROJECT","title":"config.project.title","filename":"project.conf","app":null})");
    EXPECT_EQ(value("get_libraries_files").size(), 2u);
    EXPECT_EQ(value("get_libraries_folder"), at("pkg/launcher/public/execs_config/LIBRARIES"));
}

}  // namespace
}  // namespace nex
