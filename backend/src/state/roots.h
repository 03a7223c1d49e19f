// The executable folder and the five named roots from which every run-time file is found, and the
// resolution of stored paths against them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "utils/path.h"

namespace nex {

struct Root {
    std::string name;  ///< EXECUTABLES, PROJECTS, LAYERS, ICONS or POPUP.
    std::string path;  ///< Absolute, in normal form.
};

/// The executable folder computed afresh from the running executable (development layout included).
std::optional<std::string> get_exec_dir();
/// Sets EXEC_PATH once (the setup hook); later calls are ignored.
void publish_exec_path(std::optional<std::string> folder);
/// The executable folder as every reader sees it: EXEC_PATH when set, else get_exec_dir().
std::optional<std::string> exec_folder();

/// The five roots in their fixed order, or none without an executable folder.
std::vector<Root> build_roots();
/// The five roots of the executable folder `exec_folder` (absolute), in `syntax`.
std::vector<Root> build_roots_for(std::string_view exec_folder, PathSyntax syntax = kHostSyntax);
/// The path of the first root named exactly `name`.
std::optional<std::string> find_root(const std::vector<Root>& roots, std::string_view name);
/// The same lookup over the roots of the published application state.
std::optional<std::string> get_root_path(std::string_view name);

/// Expands a root placeholder, anchors a relative path to the executable folder, normal form.
std::string resolve_relative_path(std::string_view path);
/// The shortest of the resolved path and the root-placeholder forms of `path`.
std::string compute_root_path(const std::vector<Root>& roots, std::string_view path);
/// `public\config\<file>.json` under the executable folder; absent without one.
std::optional<std::string> get_nex_file(std::string_view file);

}  // namespace nex
