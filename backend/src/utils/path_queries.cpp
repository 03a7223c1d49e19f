#include "utils/path_queries.h"

#include <filesystem>
#include <system_error>

#include "platform/error_report.h"
#include "platform/platform.h"

namespace nex {
namespace {

std::filesystem::file_status status_of(std::string_view path) {
    if (!platform::is_system_path(path)) return std::filesystem::file_status{};
    std::error_code error;
    auto status = std::filesystem::status(platform::fs_path(path), error);
    return error ? std::filesystem::file_status{std::filesystem::file_type::none} : status;
}

// Elsewhere than on Windows the variables are seldom set: the XDG variable, then the folder under
// the home folder, stand in for them.
#ifdef _WIN32
constexpr bool kXdgStandIns = false;
#else
constexpr bool kXdgStandIns = true;
#endif

std::optional<std::string> user_folder(platform::Platform& os, const char* variable,
                                       const char* xdg_variable, const char* under_home) {
    platform::EnvLookup lookup = os.environment(variable);
    if (lookup.value) return lookup.value;
    if (kXdgStandIns) {
        auto xdg = os.environment(xdg_variable).value;
        if (xdg && !xdg->empty()) return xdg;
        auto home = os.environment("HOME").value;
        if (home && !home->empty()) return *home + "/" + under_home;
    }
    report_error("Could not find " + std::string(variable) + " directory : " + lookup.reason);
    return std::nullopt;
}

}  // namespace

bool path_exists(std::string_view path) {
    return std::filesystem::exists(status_of(path));
}

bool is_directory(std::string_view path) {
    return std::filesystem::is_directory(status_of(path));
}

bool is_file(std::string_view path) {
    return std::filesystem::is_regular_file(status_of(path));
}

bool is_empty(std::string_view path) {
    if (!is_directory(path)) return false;  // also refuses a path the system cannot be handed
    std::error_code error;
    std::filesystem::directory_iterator listing(platform::fs_path(path), error);
    // An entry that cannot be read still makes the folder non-empty.
    return !error && listing == std::filesystem::directory_iterator{};
}

std::optional<std::string> get_appdata(platform::Platform& os) {
    return user_folder(os, "APPDATA", "XDG_CONFIG_HOME", ".config");
}

std::optional<std::string> get_localappdata(platform::Platform& os) {
    return user_folder(os, "LOCALAPPDATA", "XDG_DATA_HOME", ".local/share");
}

}  // namespace nex
