// The path, root and configuration-folder commands on Windows, in the host's own syntax (drive
// letters, `\`, network shares), sent through the dispatcher as the pages send them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "support/command_harness.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"
#include "utils/network_drives.h"

namespace nex {
namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

/// The launcher as started from `executable`: its folder, its roots and a dispatcher over them.
class Launcher {
public:
    // The executable path has to be on the platform before the state is built, because
    // get_exec_dir reads it from there. With nullopt the launcher has no executable folder, and
    // its roots are null.
    explicit Launcher(std::optional<std::string> executable) {
        commands_.platform().executable_path_value = std::move(executable);
        commands_.state() = app_state_in(get_exec_dir(commands_.platform()));
    }
    Json value(const std::string& name, Json args = Json::object()) {
        return commands_.value(name, std::move(args));
    }

private:
    testing::CommandHarness commands_;
};

// The expected answers are Json and not strings, so that nullptr can stand for the null a command
// returns when there is no folder. A null executable means that the platform knows no path.
struct RootsCase {
    const char* executable;
    Json exec_path;
    Json executables;
    Json projects;
    Json layers;
    Json popup;
};

class ExecutableFolder : public ::testing::TestWithParam<RootsCase> {};

TEST_P(ExecutableFolder, NamesTheFiveRoots) {
    const RootsCase& c = GetParam();
    // A std::string must not be built from a null pointer, so the null case is turned into nullopt
    // first.
    Launcher launcher{c.executable != nullptr ? std::optional<std::string>(c.executable)
                                              : std::nullopt};
    EXPECT_EQ(launcher.value("get_exec_path"), c.exec_path);
    EXPECT_EQ(launcher.value("get_folder_root_path", {{"rootName", "EXECUTABLES"}}), c.executables);
    EXPECT_EQ(launcher.value("get_folder_root_path", {{"rootName", "PROJECTS"}}), c.projects);
    EXPECT_EQ(launcher.value("get_folder_root_path", {{"rootName", "LAYERS"}}), c.layers);
    EXPECT_EQ(launcher.value("get_folder_root_path", {{"rootName", "POPUP"}}), c.popup);
    // Root names are matched with their letter case, and an unknown or empty name gives null for
    // every executable folder in the list.
    EXPECT_EQ(launcher.value("get_folder_root_path", {{"rootName", "Popup"}}), nullptr);
    EXPECT_EQ(launcher.value("get_folder_root_path", {{"rootName", ""}}), nullptr);
}

// LOGICIELS and PROJETS lie two levels above the executable folder, layers and popup below its
// public folder: C:\Apps\Pkg\Launcher gives C:\Apps\PROJETS, and D:\target\debug\x gives
// D:\target\PROJETS. The executable folder itself is not normalised but the roots are, so the
// doubled separator before the a shows in the first answer and is gone from D:\a\public\layers.
INSTANTIATE_TEST_SUITE_P(
    Windows, ExecutableFolder,
    ::testing::Values(
        RootsCase{R"(C:\Apps\Pkg\Launcher\app.exe)", R"(C:\Apps\Pkg\Launcher)",
                  R"(C:\Apps\LOGICIELS)", R"(C:\Apps\PROJETS)",
                  R"(C:\Apps\Pkg\Launcher\public\layers)", R"(C:\Apps\Pkg\Launcher\public\popup)"},
        // A `..` at the drive root is dropped.
        RootsCase{R"(E:\app.exe)", R"(E:\)", R"(E:\LOGICIELS)", R"(E:\PROJETS)",
                  R"(E:\public\layers)", R"(E:\public\popup)"},
        // The development layouts: the separator before target\debug stays.
        RootsCase{R"(D:\src\target\debug\app.exe)", R"(D:\src\)", R"(D:\LOGICIELS)",
                  R"(D:\PROJETS)", R"(D:\src\public\layers)", R"(D:\src\public\popup)"},
        RootsCase{R"(D:\src\target\debug\deps\app.exe)", R"(D:\src\backend)", R"(D:\LOGICIELS)",
                  R"(D:\PROJETS)", R"(D:\src\backend\public\layers)",
                  R"(D:\src\backend\public\popup)"},
        RootsCase{R"(D:\target\debug\x\app.exe)", R"(D:\target\debug\x)", R"(D:\target\LOGICIELS)",
                  R"(D:\target\PROJETS)", R"(D:\target\debug\x\public\layers)",
                  R"(D:\target\debug\x\public\popup)"},
        RootsCase{R"(D:\target\debug\a\target\debug\app.exe)", R"(D:\\a\)", R"(D:\LOGICIELS)",
                  R"(D:\PROJETS)", R"(D:\a\public\layers)", R"(D:\a\public\popup)"},
        // A launcher on a network share: the share is the top, as a drive is.
        RootsCase{R"(\\srv\share\Pkg\Launcher\app.exe)", R"(\\srv\share\Pkg\Launcher)",
                  R"(\\srv\share\LOGICIELS)", R"(\\srv\share\PROJETS)",
                  R"(\\srv\share\Pkg\Launcher\public\layers)",
                  R"(\\srv\share\Pkg\Launcher\public\popup)"},
        // No executable path: no folder, no roots.
        RootsCase{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}));

struct PathCase {
    const char* command;
    const char* path;
    Json expected;
};

// GoogleTest prints a parameter through this operator, so a failure names the command and the path
// instead of showing the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const PathCase& c) {
    return out << c.command << " [" << c.path << "]";
}

class PathCommand : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathCommand, AnswersInWindowsSyntax) {
    // Every case starts a new launcher in the same folder, so no answer depends on an earlier one
    // and the relative cases share one base.
    Launcher launcher{R"(C:\Apps\Pkg\Launcher\app.exe)"};
    EXPECT_EQ(launcher.value(GetParam().command, {{"path", GetParam().path}}), GetParam().expected);
}

// These cases check the whole way through the dispatcher with the roots built from the executable
// path, not from a fixed table. \folder has no drive and takes C: from the executable folder,
// while D:folder names its own drive and is left alone.
INSTANTIATE_TEST_SUITE_P(
    Resolve, PathCommand,
    ::testing::Values(
        // Absolute paths come back in normal form.
        PathCase{"resolve_relative_path", R"(C:\a\.\b\..\c\)", R"(C:\a\c)"},
        PathCase{"resolve_relative_path", "C:/a//b/", R"(C:\a\b)"},
        PathCase{"resolve_relative_path", R"(C:\)", R"(C:\)"},
        PathCase{"resolve_relative_path", R"(C:\..\x)", R"(C:\x)"},
        PathCase{"resolve_relative_path", R"(\\srv\share\x\..\y)", R"(\\srv\share\y)"},
        // The prefix is kept as written.
        PathCase{"resolve_relative_path", "//srv/share/x/", R"(//srv/share\x)"},
        PathCase{"resolve_relative_path", R"(\\?\C:\very\long)", R"(\\?\C:\very\long)"},
        PathCase{"resolve_relative_path", R"(\\.\pipe\x)", R"(\\.\pipe\x)"},
        // Placeholders are replaced by the root's folder, literally, without normal form.
        PathCase{"resolve_relative_path", R"(<PROJECTS>\Site A\P1)",
                 R"(C:\Apps\PROJETS\Site A\P1)"},
        PathCase{"resolve_relative_path", R"(<PROJECTS>\..\x)", R"(C:\Apps\PROJETS\..\x)"},
        PathCase{"resolve_relative_path", "<ICONS>/a.png",
                 R"(C:\Apps\Pkg\Launcher\public\icons/a.png)"},
        PathCase{"resolve_relative_path", R"(<NOTAROOT>\x)", R"(<NOTAROOT>\x)"},
        // Relative paths are joined to the executable folder.
        PathCase{"resolve_relative_path", R"(sub\file.txt)",
                 R"(C:\Apps\Pkg\Launcher\sub\file.txt)"},
        PathCase{"resolve_relative_path", R"(..\..\PROJETS\P1)", R"(C:\Apps\PROJETS\P1)"},
        PathCase{"resolve_relative_path", "", R"(C:\Apps\Pkg\Launcher)"},
        PathCase{"resolve_relative_path", R"(\folder)", R"(C:\folder)"},
        PathCase{"resolve_relative_path", "D:folder", "D:folder"}));

// The result is the shorter of the resolved form and the written path with a root put in. sub\x
// keeps its 5 characters because it resolves to 26. C:\Apps\.\PROJETS\P1 holds no root text and
// has 20 characters, so its resolved form with 18 wins, without a placeholder.
INSTANTIATE_TEST_SUITE_P(
    ShortestForm, PathCommand,
    ::testing::Values(
        PathCase{"compute_root_path", R"(C:\Apps\PROJETS\P1)", R"(<PROJECTS>\P1)"},
        PathCase{"compute_root_path", R"(C:\Apps\LOGICIELS\KV\kv.exe)",
                 R"(<EXECUTABLES>\KV\kv.exe)"},
        PathCase{"compute_root_path", R"(C:\Apps\Pkg\Launcher\public\icons\a.png)",
                 R"(<ICONS>\a.png)"},
        PathCase{"compute_root_path", R"(C:\Apps\Pkg\Launcher\public\layers\map.png)",
                 R"(<LAYERS>\map.png)"},
        // Found as exact text only: another letter case or a path not in normal form stays.
        PathCase{"compute_root_path", R"(c:\apps\PROJETS\P1)", R"(c:\apps\PROJETS\P1)"},
        PathCase{"compute_root_path", R"(C:\Apps\.\PROJETS\P1)", R"(C:\Apps\PROJETS\P1)"},
        PathCase{"compute_root_path", R"(D:\elsewhere\x)", R"(D:\elsewhere\x)"},
        PathCase{"compute_root_path", R"(sub\x)", R"(sub\x)"}));

// Both parent commands resolve first, so <PROJECTS>\P1 has the parent C:\Apps\PROJETS and sub\x
// has one below the executable folder. They differ at the top: get_folder_parent answers with an
// empty string and get_parent with null, and a caller has to test for the right one.
INSTANTIATE_TEST_SUITE_P(
    ParentsAndStems, PathCommand,
    ::testing::Values(PathCase{"get_folder_parent", R"(C:\a\b\c.txt)", R"(C:\a\b)"},
                      PathCase{"get_folder_parent", R"(C:\a)", R"(C:\)"},
                      PathCase{"get_folder_parent", R"(C:\)", ""},
                      PathCase{"get_folder_parent", R"(<PROJECTS>\P1)", R"(C:\Apps\PROJETS)"},
                      PathCase{"get_folder_parent", R"(\\srv\share)", ""},
                      PathCase{"get_parent", R"(C:\a\b\c.txt)", R"(C:\a\b)"},
                      PathCase{"get_parent", R"(C:\)", nullptr},
                      PathCase{"get_parent", R"(\\srv\share)", nullptr},
                      PathCase{"get_parent", R"(sub\x)", R"(C:\Apps\Pkg\Launcher\sub)"},
                      PathCase{"get_basename", R"(C:\tools\viewer.exe)", "viewer"},
                      PathCase{"get_basename", R"(C:\a\report.v2.txt)", "report.v2"},
                      PathCase{"get_basename", R"(C:\a\.profile)", ".profile"},
                      PathCase{"get_basename", R"(C:\a\dir\)", "dir"},
                      PathCase{"get_basename", R"(C:\)", nullptr},
                      PathCase{"get_basename", R"(C:\a\..)", nullptr},
                      PathCase{"get_basename", R"(\\srv\share\P1.kv)", "P1"},
                      // As given: the placeholder is not expanded.
                      PathCase{"get_basename", R"(<PROJECTS>\P1.kv)", "P1"}));

TEST(SharedFiles, UnderPublicConfigOfTheExecutableFolder) {
    Launcher launcher{R"(C:\Apps\Pkg\Launcher\app.exe)"};
    EXPECT_EQ(launcher.value("get_nex_file", {{"file", "config"}}),
              R"(C:\Apps\Pkg\Launcher\public\config\config.json)");
    EXPECT_EQ(launcher.value("get_nex_file", {{"file", "data"}}),
              R"(C:\Apps\Pkg\Launcher\public\config\data.json)");
    EXPECT_EQ(launcher.value("get_libraries_folder"),
              R"(C:\Apps\Pkg\Launcher\public\execs_config\LIBRARIES)");
    // Without an executable folder the two commands part ways: the shared file has no path at all,
    // while the libraries folder is still given as a relative path.
    Launcher nowhere{std::nullopt};
    EXPECT_EQ(nowhere.value("get_nex_file", {{"file", "config"}}), nullptr);
    EXPECT_EQ(nowhere.value("get_libraries_folder"), R"(public\execs_config\LIBRARIES)");
}

// The configuration folders exist on disk, under a launcher in a temporary folder.
class ConfigurationFolder : public ::testing::Test {
protected:
    ConfigurationFolder() {
        fs::create_directories(dir_.path() / "Pkg/Launcher/public/execs_config/OSTREL/3.2.0.1");
        dir_.write("Pkg/Launcher/public/config/config.json", "{}");
    }
    std::string base(const std::string& relative) const {
        return dir_.text("Pkg/Launcher/public/execs_config/" + relative);
    }

    // dir_ must stay declared before launcher_: members are built in this order, and launcher_
    // takes its executable path from dir_. They are destroyed in reverse, so the launcher goes
    // first.
    testing::TempDir dir_;
    Launcher launcher_{dir_.text("Pkg/Launcher/app.exe")};
};

TEST_F(ConfigurationFolder, ExistingVersionFolderElseDefault) {
    const std::pair<Json, std::string> cases[] = {
        {{{"appId", "OL"}, {"versionOpt", "3.2.0.1"}}, base("OSTREL/3.2.0.1")},
        {{{"appId", "OL"}, {"versionOpt", "3.2.0.2"}}, base("OSTREL/default")},
        {{{"appId", "OL"}, {"versionOpt", nullptr}}, base("OSTREL/default")},
        {{{"appId", "OL"}, {"versionOpt", ""}}, base("OSTREL/default")},
        {{{"appId", "OL"}, {"versionOpt", R"(..\OSTREL\3.2.0.1)"}}, base("OSTREL/default")},
        {{{"appId", "OL"}, {"versionOpt", base("OSTREL/3.2.0.1")}}, base("OSTREL/default")},
        {{{"appId", "KV"}}, base("KORVEL/default")},
        {{{"appId", "KVM"}}, base("KORVEL_MANAGER/default")},
        {{{"appId", "FX"}}, base("FARNEX/default")},
    };
    for (const auto& [args, expected] : cases) {
        EXPECT_EQ(launcher_.value("get_app_config_path", args), expected) << args.dump();
    }
}

TEST_F(ConfigurationFolder, RelativePathsResolveAgainstTheExecutableFolder) {
    EXPECT_EQ(launcher_.value("check_path_exist", {{"filePath", R"(public\config\config.json)"}}),
              true);
    EXPECT_EQ(launcher_.value("check_path_exist", {{"filePath", R"(public\config\data.json)"}}),
              false);
    // A folder counts as existing too, and a path written with slashes resolves like the two with
    // backslashes above.
    EXPECT_EQ(launcher_.value("check_path_exist", {{"filePath", "public/config"}}), true);
}

TEST(NetworkPath, SharesWithoutAListingAndLocalDrivesFromNetUse) {
    // The real platform: local drives are looked up in the listing of "net use".
    EXPECT_TRUE(is_network_path(platform::current(), R"(\\srv\share\app.exe)"));
    EXPECT_TRUE(is_network_path(platform::current(), "//srv/share/app.exe"));
    // This expects that the machine running the test has no network drive mapped as C:. The next
    // path does not depend on the machine, because a lower-case letter does not match a designator
    // even when Z: is mapped.
    EXPECT_FALSE(is_network_path(platform::current(), R"(C:\apps\viewer.exe)"));
    EXPECT_FALSE(is_network_path(platform::current(), R"(z:\apps\viewer.exe)"));
}

}  // namespace
}  // namespace nex
