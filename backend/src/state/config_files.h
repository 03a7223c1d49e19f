// The fixed catalogues of the KEY::VALUE configuration files of a project, of the hosted
// applications and of the shared libraries, and the libraries folder.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "state/records.h"

namespace nex {

struct AppState;

/// One configuration file. Where it lies is decided by the code that uses it.
struct ConfigFile {
    std::string name;      ///< Upper-case identifier (the parameter tables refer to it).
    std::string title;     ///< Translation key of the editors' section title.
    std::string filename;  ///< Bare file name, used exactly as written.
    std::optional<std::vector<AppTypes>>
        app;  ///< Applications using it; absent for project/libraries.
};

/// PROJECT.
std::vector<ConfigFile> get_project_config_files();
/// The six application files in catalogue order, or only those used by `app_type`.
std::vector<ConfigFile> get_app_config_files(std::optional<AppTypes> app_type);
/// ASSET, RESOURCES.
std::vector<ConfigFile> get_libraries_files();

/// Keeps, in order, the files whose application list holds `app_type`.
void retain_config_files_for_app(std::vector<ConfigFile>& files, AppTypes app_type);

/// public/execs_config/LIBRARIES resolved against the executable folder; not checked on disk.
std::string get_libraries_folder(const AppState& state);

/// {"name", "title", "filename", "app"} in that order; "app" is null when absent.
nlohmann::ordered_json to_json(const ConfigFile& file);
/// A JSON array of the files in order (empty array for none).
nlohmann::ordered_json to_json(const std::vector<ConfigFile>& files);

}  // namespace nex
