#include "state/roots.h"

#include <atomic>
#include <mutex>

#include "platform/platform.h"
#include "state/states.h"

namespace nex {
namespace {

// EXEC_PATH: written once by the setup hook, then read from every thread without a lock.
std::once_flag g_exec_path_once;
std::optional<std::string> g_exec_path;
std::atomic<bool> g_exec_path_set{false};

struct RootRow {
    std::string_view name;
    std::vector<std::string_view> names;  ///< Joined to the executable folder in turn.
};

const std::vector<RootRow>& root_rows() {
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

std::optional<std::string> get_exec_dir() {
    std::optional<std::string> executable = platform::current().executable_path();
    if (!executable) return std::nullopt;
    return exec_dir_of(*executable);
}

void publish_exec_path(std::optional<std::string> folder) {
    std::call_once(g_exec_path_once, [&] {
        g_exec_path = std::move(folder);
        g_exec_path_set.store(true, std::memory_order_release);
    });
}

std::optional<std::string> exec_folder() {
    if (g_exec_path_set.load(std::memory_order_acquire) && g_exec_path) return g_exec_path;
    return get_exec_dir();
}

std::vector<Root> build_roots() {
    std::optional<std::string> folder = exec_folder();
    if (!folder) return {};
    return build_roots_for(*folder);
}

std::vector<Root> build_roots_for(std::string_view exec_folder, PathSyntax syntax) {
    std::vector<Root> roots;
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

std::optional<std::string> get_root_path(std::string_view name) {
    const AppState* state = published_app_state();
    if (state == nullptr) return std::nullopt;
    return find_root(state->roots, name);
}

std::string resolve_relative_path(std::string_view path) {
    return resolve_path(path, exec_folder(), get_root_path);
}

std::string compute_root_path(const std::vector<Root>& roots, std::string_view path) {
    std::vector<NamedFolder> folders;
    folders.reserve(roots.size());
    for (const Root& root : roots) folders.push_back({root.name, root.path});
    return shortest_root_form(path, resolve_relative_path(path), folders);
}

std::optional<std::string> get_nex_file(std::string_view file) {
    std::optional<std::string> folder = exec_folder();
    if (!folder) return std::nullopt;
    return join_names(*folder, {"public", "config", std::string{file} + ".json"});
}

}  // namespace nex
