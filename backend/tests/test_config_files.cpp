// The catalogues of configuration files and the libraries folder.
#include <gtest/gtest.h>

#include "state/config_files.h"
#include "state/states.h"

namespace nex {
namespace {

// Reduces rows to their names in catalogue order, so the comparisons below check the order of the
// rows as well as which ones are there.
std::vector<std::string> names(const std::vector<ConfigFile>& files) {
    std::vector<std::string> out;
    for (const ConfigFile& file : files) out.push_back(file.name);
    return out;
}

using Names = std::vector<std::string>;

TEST(ConfigCatalogues, ApplicationRowsFilteredByType) {
    // No type means no filter and gives the six rows. KV and KVM share three of them, OL has the
    // other three, and FX has none, which is a valid empty result.
    const std::pair<std::optional<AppTypes>, Names> cases[] = {
        {std::nullopt, {"LAUNCH", "SYSTEM", "GRAPHICAL", "LAUNCH_OSTREL", "NETWORK", "USER"}},
        {AppTypes::KV, {"LAUNCH", "SYSTEM", "GRAPHICAL"}},
        {AppTypes::KVM, {"LAUNCH", "SYSTEM", "GRAPHICAL"}},
        {AppTypes::OL, {"LAUNCH_OSTREL", "NETWORK", "USER"}},
        {AppTypes::FX, {}},
    };
    for (const auto& [type, expected] : cases) {
        EXPECT_EQ(names(get_app_config_files(type)), expected)
            << (type ? app_type_name(*type) : "none");
    }
    // An empty catalogue must still be a JSON array, not null, so that its reader gets the same
    // form whatever the type.
    EXPECT_EQ(to_json(get_app_config_files(AppTypes::FX)).dump(), "[]");
}

TEST(ConfigCatalogues, RetainDropsRowsWithoutApplications) {
    // The three catalogues together make nine rows: one for the project, six for applications and
    // two for libraries. Filtering for OL leaves three.
    std::vector<ConfigFile> files = get_project_config_files();
    for (ConfigFile& file : get_app_config_files(std::nullopt)) files.push_back(file);
    for (ConfigFile& file : get_libraries_files()) files.push_back(file);
    // Filters the list in place. A row whose app is null belongs to no application and is dropped,
    // rather than being kept as one that suits them all; that removes the project and library
    // rows.
    retain_config_files_for_app(files, AppTypes::OL);
    EXPECT_EQ(names(files), (Names{"LAUNCH_OSTREL", "NETWORK", "USER"}));
}

TEST(ConfigCatalogues, JsonFormKeepsTheKeyOrder) {
    // Comparing the dumped text fixes the key order name, title, filename, app, and shows that a
    // row without applications writes null instead of leaving the key out.
    EXPECT_EQ(to_json(get_project_config_files()).dump(),
              R"([{"name":"PROJECT","title":"config.project.title","filename":"project.conf",)"
              R"("app":null}])");
    EXPECT_EQ(to_json(get_libraries_files()).dump(),
              R"([{"name":"ASSET","title":"config.library.asset.file","filename":"assets.conf",)"
              R"("app":null},{"name":"RESOURCES","title":"config.library.resources.file",)"
              R"("filename":"resources.olrespack","app":null}])");
    EXPECT_EQ(
        to_json(get_app_config_files(std::nullopt)).dump(),
        R"([{"name":"LAUNCH","title":"config.executable.file.launch","filename":"LAUNCH.txt",)"
        R"("app":["KV","KVM"]},)"
        R"({"name":"SYSTEM","title":"config.executable.file.system","filename":"system.conf",)"
        R"("app":["KV","KVM"]},)"
        R"({"name":"GRAPHICAL","title":"config.executable.file.graphical",)"
        R"("filename":"graphical.conf","app":["KV","KVM"]},)"
        R"({"name":"LAUNCH_OSTREL","title":"config.executable.file.launch",)"
        R"("filename":"launch.settings","app":["OL"]},)"
        R"({"name":"NETWORK","title":"config.executable.file.network",)"
        R"("filename":"network.conf","app":["OL"]},)"
        R"({"name":"USER","title":"config.executable.file.user","filename":"user.conf",)"
        R"("app":["OL"]}])");
}

#ifndef _WIN32  // The host's paths in POSIX syntax; test_paths_win32.cpp has the Windows host's.
TEST(LibrariesFolder, ResolvedUnderTheExecutableFolderWhetherOrNotItExists) {
    // Nothing creates this folder, so the path is put together without asking the disk.
    EXPECT_EQ(get_libraries_folder(app_state_in("/apps/pkg/launcher")),
              "/apps/pkg/launcher/public/execs_config/LIBRARIES");
    // With no executable folder the same tail is answered as a relative path, not as an error.
    EXPECT_EQ(get_libraries_folder(app_state_in(std::nullopt)), "public/execs_config/LIBRARIES");
}
#endif

}  // namespace
}  // namespace nex
