/*
 * Builds the configuration file catalogues afresh on each call, so a caller may filter or change
 * its own list. The application list can be narrowed to one application before it is returned, and
 * the JSON functions turn any of the lists into an ordered array.
 */
#include "state/config_files.h"

#include <algorithm>

#include "state/roots.h"
#include "state/states.h"
#include "utils/path.h"

namespace nex {

std::vector<ConfigFile> get_project_config_files() {
    return {{"PROJECT", "config.project.title", "project.conf", std::nullopt}};
}

std::vector<ConfigFile> get_app_config_files(std::optional<AppTypes> app_type) {
    const std::vector<AppTypes> korvel{AppTypes::KV, AppTypes::KVM};
    const std::vector<AppTypes> ostrel{AppTypes::OL};
    // For `KV` the filter leaves LAUNCH, SYSTEM and GRAPHICAL. Both launch entries share a title,
    // so only name and filename tell them apart.
    std::vector<ConfigFile> files{
        {"LAUNCH", "config.executable.file.launch", "LAUNCH.txt", korvel},
        {"SYSTEM", "config.executable.file.system", "system.conf", korvel},
        {"GRAPHICAL", "config.executable.file.graphical", "graphical.conf", korvel},
        {"LAUNCH_OSTREL", "config.executable.file.launch", "launch.settings", ostrel},
        {"NETWORK", "config.executable.file.network", "network.conf", ostrel},
        {"USER", "config.executable.file.user", "user.conf", ostrel},
    };
    if (app_type) retain_config_files_for_app(files, *app_type);
    return files;
}

std::vector<ConfigFile> get_libraries_files() {
    return {
        {"ASSET", "config.library.asset.file", "assets.conf", std::nullopt},
        {"RESOURCES", "config.library.resources.file", "resources.olrespack", std::nullopt},
    };
}

void retain_config_files_for_app(std::vector<ConfigFile>& files, AppTypes app_type) {
    std::erase_if(files, [&](const ConfigFile& file) {
        // An entry without an application list is dropped too, so filtering the project or
        // libraries catalogue would empty it. Testing this first also keeps the dereference valid.
        return !file.app ||
               std::find(file.app->begin(), file.app->end(), app_type) == file.app->end();
    });
}

std::string get_libraries_folder(const AppState& state) {
    return resolve_relative_path(state, join_names("public", {"execs_config", "LIBRARIES"}));
}

nlohmann::ordered_json to_json(const ConfigFile& file) {
    // Stays null without a list, whereas a present but empty list gives an empty array.
    nlohmann::ordered_json app = nullptr;
    if (file.app) {
        app = nlohmann::ordered_json::array();
        for (AppTypes type : *file.app) app.push_back(app_type_name(type));
    }
    return {{"name", file.name}, {"title", file.title}, {"filename", file.filename}, {"app", app}};
}

nlohmann::ordered_json to_json(const std::vector<ConfigFile>& files) {
    // Made an array explicitly, since a default JSON value would serialize as null when there are
    // no files.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const ConfigFile& file : files) list.push_back(to_json(file));
    return list;
}

}  // namespace nex
