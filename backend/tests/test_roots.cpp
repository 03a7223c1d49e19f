// The executable folder, the five roots and the resolution of stored paths against them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "state/roots.h"
#include "state/states.h"
#include "support/fake_platform.h"

namespace nex {
namespace {

using testing::FakePlatform;

class RootsTest : public ::testing::Test {
  protected:
    RootsTest() { fake_.executable_path_value = "/apps/pkg/launcher/nex"; }

    FakePlatform fake_;
    platform::ScopedPlatform scoped_{fake_};
};

std::vector<std::pair<std::string, std::string>> pairs(const std::vector<Root>& roots) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const Root& root : roots) out.emplace_back(root.name, root.path);
    return out;
}

TEST(RootsFor, WindowsPackagesInOrder) {
    using Rows = std::vector<std::pair<std::string, std::string>>;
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
    EXPECT_EQ(find_root(dev, "LAYERS"), R"(D:\src\public\layers)");
}

#ifndef _WIN32  // The host's paths in POSIX syntax; test_paths_win32.cpp has the Windows host's.
TEST_F(RootsTest, ExecutableFolderFromThePlatform) {
    EXPECT_EQ(get_exec_dir(), "/apps/pkg/launcher");
    fake_.executable_path_value = "/src/target/debug/nex";
    EXPECT_EQ(get_exec_dir(), "/src/");
    fake_.executable_path_value = "/src/target/debug/deps/nex";
    EXPECT_EQ(get_exec_dir(), "/src/backend");
    fake_.executable_path_value = std::nullopt;
    EXPECT_EQ(get_exec_dir(), std::nullopt);
    EXPECT_EQ(exec_folder(), std::nullopt);
}

TEST_F(RootsTest, BuildRootsFromTheExecutableFolder) {
    EXPECT_EQ(pairs(build_roots()), (std::vector<std::pair<std::string, std::string>>{
                                        {"EXECUTABLES", "/apps/LOGICIELS"},
                                        {"PROJECTS", "/apps/PROJETS"},
                                        {"LAYERS", "/apps/pkg/launcher/public/layers"},
                                        {"ICONS", "/apps/pkg/launcher/public/icons"},
                                        {"POPUP", "/apps/pkg/launcher/public/popup"}}));
    fake_.executable_path_value = std::nullopt;
    EXPECT_TRUE(build_roots().empty());
}

TEST_F(RootsTest, LookupIsExactAndCaseSensitive) {
    const auto roots = build_roots();
    EXPECT_EQ(find_root(roots, "POPUP"), "/apps/pkg/launcher/public/popup");
    EXPECT_EQ(find_root(roots, "Popup"), std::nullopt);
    EXPECT_EQ(find_root(roots, ""), std::nullopt);
    EXPECT_EQ(find_root(roots, "POPUP "), std::nullopt);
    EXPECT_EQ(find_root({}, "POPUP"), std::nullopt);
}

TEST_F(RootsTest, GetRootPathReadsThePublishedState) {
    EXPECT_EQ(get_root_path("PROJECTS"), std::nullopt);
    {
        AppState state{std::nullopt, {}, build_roots()};
        AppStatePublication published{state};
        EXPECT_EQ(get_root_path("PROJECTS"), "/apps/PROJETS");
        EXPECT_EQ(get_root_path("projects"), std::nullopt);
    }
    EXPECT_EQ(get_root_path("PROJECTS"), std::nullopt);
}

TEST_F(RootsTest, ResolveRelativePathOnThisHost) {
    AppState state{std::nullopt, {}, build_roots()};
    AppStatePublication published{state};
    const std::pair<std::string_view, std::string_view> cases[] = {
        {R"(<PROJECTS>\Site A\P1)", R"(/apps/PROJETS\Site A\P1)"},
        {R"(<NOTAROOT>\x)", R"(<NOTAROOT>\x)"},
        {R"(sub\file.txt)", "/apps/pkg/launcher/sub/file.txt"},
        {R"(..\..\PROJETS\P1)", "/apps/PROJETS/P1"},
        {"", "/apps/pkg/launcher"},
        {"/data//a/./b/../c/", "/data/a/c"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(resolve_relative_path(input), expected) << input;
    }
}

TEST_F(RootsTest, ResolveWithoutStateOrExecutableFolder) {
    EXPECT_EQ(resolve_relative_path(R"(<PROJECTS>\P1)"), R"(<PROJECTS>\P1)");
    fake_.executable_path_value = std::nullopt;
    EXPECT_EQ(resolve_relative_path(R"(..\public\x)"), "public/x");
}

TEST_F(RootsTest, ComputeRootPathUsesTheGivenRoots) {
    const auto roots = build_roots();
    EXPECT_EQ(compute_root_path(roots, "/apps/PROJETS/P1"), "<PROJECTS>/P1");
    EXPECT_EQ(compute_root_path(roots, "/apps/pkg/launcher/public/icons/a.png"), "<ICONS>/a.png");
    EXPECT_EQ(compute_root_path(roots, "/apps/./PROJETS/P1"), "/apps/PROJETS/P1");
    EXPECT_EQ(compute_root_path(roots, "sub/x"), "sub/x");
    EXPECT_EQ(compute_root_path({}, "/apps/PROJETS/P1"), "/apps/PROJETS/P1");
}

TEST_F(RootsTest, NexFileIsUnderPublicConfig) {
    EXPECT_EQ(get_nex_file("config"), "/apps/pkg/launcher/public/config/config.json");
    EXPECT_EQ(get_nex_file("data"), "/apps/pkg/launcher/public/config/data.json");
    fake_.executable_path_value = std::nullopt;
    EXPECT_EQ(get_nex_file("config"), std::nullopt);
}

// EXEC_PATH is process-wide and set once: check it in a child process so no other test sees it.
TEST_F(RootsTest, ExecPathIsSetOnceAndWinsOverThePlatform) {
    EXPECT_EXIT(
        {
            publish_exec_path("/published/launcher");
            publish_exec_path("/second/call");
            fake_.executable_path_value = "/other/place/nex";
            bool ok = exec_folder() == "/published/launcher" &&
                      get_nex_file("data") == "/published/launcher/public/config/data.json" &&
                      resolve_relative_path("x") == "/published/launcher/x" &&
                      get_exec_dir() == "/other/place";
            std::cerr << (ok ? "published value kept" : "published value lost") << std::endl;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "published value kept");
}
#endif

TEST_F(RootsTest, AnAbsentExecPathFallsBackToThePlatform) {
    EXPECT_EXIT(
        {
            publish_exec_path(std::nullopt);
            bool ok = exec_folder() == "/apps/pkg/launcher";
            std::cerr << (ok ? "fell back" : "no fallback") << std::endl;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "fell back");
}

}  // namespace
}  // namespace nex
