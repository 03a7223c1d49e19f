/*
 * Derives the named roots from the executable folder by joining fixed relative names to it and
 * normalising the result, then answers lookups over the finished list. Resolving a stored path
 * hands the path code a callback into that list, so placeholders and direct lookups see the same
 * roots. Shortening works the other way: the path is resolved first, then compared with the roots'
 * forms.
 */
#include "state/roots.h"

#include "platform/platform.h"
#include "state/states.h"

namespace nex {
namespace {

struct RootRow {
    std::string_view name;
    std::vector<std::string_view> names;  ///< Joined to the executable folder in turn.
};

const std::vector<RootRow>& root_rows() {
    // Built once, on the first call; the views stay valid because they point at string literals.
    static const std::vector<RootRow> rows{
        {"EXECUTABLES", {"..", "..", "LOGICIELS"}},
        {"PROJECTS", {"..", "..", "PROJETS"}},
        {"LAYERS", {"public", "layers"}},
        {"ICONS", {"public", "icons"}},
        {"POPUP", {"public", "popup"}},
    };
    return rows;
}

}  // namespace

std::optional<std::string> get_exec_dir(platform::Platform& os) {
    std::optional<std::string> executable = os.executable_path();
    if (!executable) return std::nullopt;
    return exec_dir_of(*executable);
}

std::vector<Root> build_roots_for(std::string_view exec_folder, PathSyntax syntax) {
    std::vector<Root> roots;
    // With `/opt/nex/bin` as the folder, EXECUTABLES joins to `/opt/nex/bin/../../LOGICIELS` and
    // becomes `/opt/LOGICIELS`, while ICONS stays below it as `/opt/nex/bin/public/icons`.
    for (const RootRow& row : root_rows()) {
        // The executable folder is absolute, so resolving the joined path is its normal form.
        roots.push_back({std::string{row.name},
                         normal_form(join_names(exec_folder, row.names, syntax), syntax)});
    }
    return roots;
}

std::optional<std::string> find_root(const std::vector<Root>& roots, std::string_view name) {
    for (const Root& root : roots) {
        if (root.name == name) return root.path;
    }
    return std::nullopt;
}

std::optional<std::string> get_root_path(const AppState& state, std::string_view name) {
    return find_root(state.roots, name);
}

std::string resolve_relative_path(const AppState& state, std::string_view path) {
    return resolve_path(path, state.exec_folder,
                        [&state](std::string_view name) { return get_root_path(state, name); });
}

std::string compute_root_path(const AppState& state, std::string_view path) {
    std::vector<NamedFolder> folders;
    folders.reserve(state.roots.size());
    for (const Root& root : state.roots) folders.push_back({root.name, root.path});
    return shortest_root_form(path, resolve_relative_path(state, path), folders);
}

std::optional<std::string> get_nex_file(const AppState& state, std::string_view file) {
    if (!state.exec_folder) return std::nullopt;
    return join_names(*state.exec_folder, {"public", "config", std::string{file} + ".json"});
}

}  // namespace nex
