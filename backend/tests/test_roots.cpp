// The executable folder, the five roots and the resolution of stored paths against them.
#include <gtest/gtest.h>

#include "state/roots.h"
#include "state/states.h"
#include "support/fake_platform.h"

namespace nex {
namespace {

using testing::FakePlatform;

// Follows a path from the executable to its folder, from that folder to the five named roots, and
// from stored paths to full ones and back. The fixture holds just a fake platform, and started()
// reads its executable path at the moment of the call, so a test has to set executable_path_value
// before building a state. The Windows expectations name their syntax explicitly and need no
// fixture. The fixture tests expect POSIX results and are compiled out on Windows.
class RootsTest : public ::testing::Test {
protected:
    // The launcher folder lies two levels below /apps, so a root beside the package,
    // /apps/LOGICIELS, can be told from one inside the launcher folder.
    RootsTest() { fake_.executable_path_value = "/apps/pkg/launcher/nex"; }
    /// The state of a launcher started now from the fake platform's executable.
    AppState started() { return app_state_in(get_exec_dir(fake_)); }

    FakePlatform fake_;
};

// Keeps the order of the roots, so one comparison checks names, paths, order and number together.
std::vector<std::pair<std::string, std::string>> pairs(const std::vector<Root>& roots) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const Root& root : roots) out.emplace_back(root.name, root.path);
    return out;
}

TEST(RootsFor, WindowsPackagesInOrder) {
    using Rows = std::vector<std::pair<std::string, std::string>>;
    // EXECUTABLES and PROJECTS are found two levels above the folder, C:\Apps here, while the
    // other three lie under its own public folder.
    EXPECT_EQ(pairs(build_roots_for(R"(C:\Apps\Pkg\Launcher)", PathSyntax::Windows)),
              (Rows{{"EXECUTABLES", R"(C:\Apps\LOGICIELS)"},
                    {"PROJECTS", R"(C:\Apps\PROJETS)"},
                    {"LAYERS", R"(C:\Apps\Pkg\Launcher\public\layers)"},
                    {"ICONS", R"(C:\Apps\Pkg\Launcher\public\icons)"},
                    {"POPUP", R"(C:\Apps\Pkg\Launcher\public\popup)"}}));
    // A `..` at the drive root is dropped.
    EXPECT_EQ(pairs(build_roots_for(R"(E:\)", PathSyntax::Windows)),
              (Rows{{"EXECUTABLES", R"(E:\LOGICIELS)"},
                    {"PROJECTS", R"(E:\PROJETS)"},
                    {"LAYERS", R"(E:\public\layers)"},
                    {"ICONS", R"(E:\public\icons)"},
                    {"POPUP", R"(E:\public\popup)"}}));
    // The development layout keeps its trailing separator; the roots are in normal form.
    const auto dev = build_roots_for(R"(D:\src\)", PathSyntax::Windows);
    EXPECT_EQ(find_root(dev, "EXECUTABLES"), R"(D:\LOGICIELS)");
    // The separator that ends the folder is not doubled when public\layers is joined to it.
    EXPECT_EQ(find_root(dev, "LAYERS"), R"(D:\src\public\layers)");
}

#ifndef _WIN32  // The host's paths in POSIX syntax; test_paths_win32.cpp has the Windows host's.
TEST_F(RootsTest, ExecutableFolderFromThePlatform) {
    EXPECT_EQ(get_exec_dir(fake_), "/apps/pkg/launcher");
    // For a build under target/debug the folder is the one holding target, and it keeps a trailing
    // slash that the packaged case does not have.
    fake_.executable_path_value = "/src/target/debug/nex";
    EXPECT_EQ(get_exec_dir(fake_), "/src/");
    // With deps below target/debug the answer is the backend folder beside target, this time
    // without a trailing slash.
    fake_.executable_path_value = "/src/target/debug/deps/nex";
    EXPECT_EQ(get_exec_dir(fake_), "/src/backend");
    // An unknown executable path stays unknown: it gives no folder, and the state holds nullopt
    // instead of an empty text.
    fake_.executable_path_value = std::nullopt;
    EXPECT_EQ(get_exec_dir(fake_), std::nullopt);
    EXPECT_EQ(started().exec_folder, std::nullopt);
}

TEST_F(RootsTest, BuildRootsFromTheExecutableFolder) {
    EXPECT_EQ(pairs(started().roots), (std::vector<std::pair<std::string, std::string>>{
                                          {"EXECUTABLES", "/apps/LOGICIELS"},
                                          {"PROJECTS", "/apps/PROJETS"},
                                          {"LAYERS", "/apps/pkg/launcher/public/layers"},
                                          {"ICONS", "/apps/pkg/launcher/public/icons"},
                                          {"POPUP", "/apps/pkg/launcher/public/popup"}}));
    // Without a folder there are no roots at all, rather than roots made of relative paths.
    fake_.executable_path_value = std::nullopt;
    EXPECT_TRUE(started().roots.empty());
}

TEST_F(RootsTest, LookupIsExactAndCaseSensitive) {
    const auto roots = started().roots;
    EXPECT_EQ(find_root(roots, "POPUP"), "/apps/pkg/launcher/public/popup");
    EXPECT_EQ(find_root(roots, "Popup"), std::nullopt);
    EXPECT_EQ(find_root(roots, ""), std::nullopt);
    // The name is not trimmed: one trailing space is enough to miss the root.
    EXPECT_EQ(find_root(roots, "POPUP "), std::nullopt);
    EXPECT_EQ(find_root({}, "POPUP"), std::nullopt);
}

TEST_F(RootsTest, GetRootPathReadsTheGivenState) {
    const AppState state = started();
    EXPECT_EQ(get_root_path(state, "PROJECTS"), "/apps/PROJETS");
    EXPECT_EQ(get_root_path(state, "projects"), std::nullopt);
    // A default state has an empty list of roots, so even a valid name finds nothing.
    EXPECT_EQ(get_root_path(AppState{}, "PROJECTS"), std::nullopt);
}

TEST_F(RootsTest, ResolveRelativePathOnThisHost) {
    const AppState state = started();
    // A known root name in angle brackets is replaced and the rest kept as written, backslashes
    // included; an unknown one leaves the whole text alone. Other relative paths are joined to the
    // executable folder and normalised: ..\..\PROJETS\P1 climbs from /apps/pkg/launcher to /apps.
    // An empty path gives the folder itself.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {R"(<PROJECTS>\Site A\P1)", R"(/apps/PROJETS\Site A\P1)"},
        {R"(<NOTAROOT>\x)", R"(<NOTAROOT>\x)"},
        {R"(sub\file.txt)", "/apps/pkg/launcher/sub/file.txt"},
        {R"(..\..\PROJETS\P1)", "/apps/PROJETS/P1"},
        {"", "/apps/pkg/launcher"},
        {"/data//a/./b/../c/", "/data/a/c"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(resolve_relative_path(state, input), expected) << input;
    }
}

TEST_F(RootsTest, ResolveWithoutRootsOrExecutableFolder) {
    const AppState nowhere;
    EXPECT_EQ(resolve_relative_path(nowhere, R"(<PROJECTS>\P1)"), R"(<PROJECTS>\P1)");
    // With no folder to climb from, the leading .. is dropped and the rest stays relative.
    EXPECT_EQ(resolve_relative_path(nowhere, R"(..\public\x)"), "public/x");
}

TEST_F(RootsTest, ComputeRootPathUsesTheStatesRoots) {
    const AppState state = started();
    EXPECT_EQ(compute_root_path(state, "/apps/PROJETS/P1"), "<PROJECTS>/P1");
    EXPECT_EQ(compute_root_path(state, "/apps/pkg/launcher/public/icons/a.png"), "<ICONS>/a.png");
    // Roots are matched against the text as given. The ./ hides the prefix /apps/PROJETS, so the
    // path comes back unchanged, not even normalised.
    EXPECT_EQ(compute_root_path(state, "/apps/./PROJETS/P1"), "/apps/PROJETS/P1");
    EXPECT_EQ(compute_root_path(state, "sub/x"), "sub/x");
    EXPECT_EQ(compute_root_path(AppState{}, "/apps/PROJETS/P1"), "/apps/PROJETS/P1");
}

TEST_F(RootsTest, NexFileIsUnderPublicConfig) {
    EXPECT_EQ(get_nex_file(started(), "config"), "/apps/pkg/launcher/public/config/config.json");
    EXPECT_EQ(get_nex_file(started(), "data"), "/apps/pkg/launcher/public/config/data.json");
    // A file name without a folder would be relative to the working directory, so the answer is
    // nullopt.
    fake_.executable_path_value = std::nullopt;
    EXPECT_EQ(get_nex_file(started(), "config"), std::nullopt);
}

// The executable folder is read once, when the state is built: a later answer of the system
// moves neither it nor anything resolved against it.
TEST_F(RootsTest, TheStateKeepsTheFolderItWasBuiltFrom) {
    const AppState state = started();
    fake_.executable_path_value = "/other/place/nex";
    EXPECT_EQ(state.exec_folder, "/apps/pkg/launcher");
    EXPECT_EQ(get_nex_file(state, "data"), "/apps/pkg/launcher/public/config/data.json");
    EXPECT_EQ(resolve_relative_path(state, "x"), "/apps/pkg/launcher/x");
    // Confirms that the fake does answer differently now, so the values above can only come from
    // the state.
    EXPECT_EQ(get_exec_dir(fake_), "/other/place");
}
#endif

}  // namespace
}  // namespace nex
