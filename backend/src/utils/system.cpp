#include "utils/system.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "platform/platform.h"
#include "utils/version.h"

namespace nex {

std::string get_version() {
    return std::string{kVersion};
}

std::string get_locale() {
    for (const auto& tag : platform::current().preferred_languages()) {
        const std::string head = tag.substr(0, tag.find('-'));
        if (head == "fr" || head == "en") return head;
    }
    return "en";
}

bool is_github() {
    return platform::current().environment("IS_GITHUB").value == "true";
}

std::string get_username() {
    return platform::current().account_name().value_or("unknown");
}

bool check_admin(const std::vector<std::string>& admins_ids) {
    const std::string user = platform::lower_case(get_username());
    return std::any_of(admins_ids.begin(), admins_ids.end(),
                       [&user](const std::string& id) { return platform::lower_case(id) == user; });
}

void open_explorer(const std::string& resolved_path) {
    auto& system = platform::current();
    // The file manager gets the text the system reads, never one cut short at a NUL.
    std::optional<std::string> folder = platform::system_path_text(resolved_path);
    if (!folder) {
        std::cerr << "Could not open " << resolved_path << " in the file manager : "
                  << std::make_error_code(std::errc::invalid_argument).message() << '\n';
        return;
    }
    const std::filesystem::path path = platform::fs_path(*folder);
    std::error_code error;
    if (std::filesystem::exists(path, error) && !std::filesystem::is_directory(path, error)) {
        if (!path.has_parent_path()) return;
        folder = platform::path_text(path.parent_path());
    }
    const std::string program =
        system.system_program(system.os_family() == "Windows" ? "explorer.exe" : "xdg-open");
    const auto started = system.spawn(program, {*folder}, {});
    if (!started.started) {
        std::cerr << "Could not open " << *folder << " in the file manager : " << started.error
                  << '\n';
    }
}

void open_link(const std::string& link) {
    if (const auto error = platform::current().open_with_default_handler(link)) {
        std::cerr << "Could not open link " << link << " : " << *error << '\n';
    }
}

}  // namespace nex
