// The executable folder and the five named roots from which every run-time file is found, and the
// resolution of stored paths against them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "utils/path.h"

namespace nex {

namespace platform {
class Platform;
}
struct AppState;

struct Root {
    std::string name;  ///< EXECUTABLES, PROJECTS, LAYERS, ICONS or POPUP.
    std::string path;  ///< Absolute, in normal form.
};

/// The folder of the running executable (development layout included).
std::optional<std::string> get_exec_dir(platform::Platform& os);

/// The five roots of the executable folder `exec_folder` (absolute), in `syntax`.
std::vector<Root> build_roots_for(std::string_view exec_folder, PathSyntax syntax = kHostSyntax);
/// The path of the first root named exactly `name`.
std::optional<std::string> find_root(const std::vector<Root>& roots, std::string_view name);
/// The same lookup over the roots of `state`.
std::optional<std::string> get_root_path(const AppState& state, std::string_view name);

/// Expands a root placeholder of `state`, anchors a relative path to its executable folder, normal
/// form.
std::string resolve_relative_path(const AppState& state, std::string_view path);
/// The shortest of the resolved path and the root-placeholder forms of `path`.
std::string compute_root_path(const AppState& state, std::string_view path);
/// `public\config\<file>.json` under the executable folder; absent without one.
std::optional<std::string> get_nex_file(const AppState& state, std::string_view file);

}  // namespace nex
