/*
 * Answers questions about the program and the user through the Platform passed in, and opens
 * folders and links on the desktop. The questions fall back to a fixed answer when the system
 * gives none, while the two open functions report a failure and return normally.
 */
#include "utils/system.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/error_report.h"
#include "platform/platform.h"
#include "utils/version.h"

namespace nex {

std::string get_version() {
    return std::string{kVersion};
}

std::string get_locale(platform::Platform& os) {
    for (const auto& tag : os.preferred_languages()) {
        // Without a hyphen, find gives npos and the whole tag is kept. So "fr-CA" and "fr" both
        // give "fr", while "eng-US" gives "eng" and is passed over.
        const std::string head = tag.substr(0, tag.find('-'));
        if (head == "fr" || head == "en") return head;
    }
    return "en";
}

bool is_github(platform::Platform& os) {
    return os.environment("IS_GITHUB").value == "true";
}

std::string get_username(platform::Platform& os) {
    return os.account_name().value_or("unknown");
}

bool check_admin(platform::Platform& os, const std::vector<std::string>& admins_ids) {
    const std::string user = platform::lower_case(get_username(os));
    return std::any_of(admins_ids.begin(), admins_ids.end(),
                       [&user](const std::string& id) { return platform::lower_case(id) == user; });
}

void open_explorer(platform::Platform& os, const std::string& resolved_path) {
    // The file manager gets the text the system reads, never one cut short at a NUL.
    std::optional<std::string> folder = platform::system_path_text(resolved_path);
    if (!folder) {
        report_error("Could not open " + resolved_path + " in the file manager : " +
                     std::make_error_code(std::errc::invalid_argument).message());
        return;
    }
    const std::filesystem::path path = platform::fs_path(*folder);
    std::error_code error;
    // Only an entry that exists and is no folder is swapped for its parent; a missing path goes to
    // the file manager as it is. The error_code overloads keep a failed lookup from throwing.
    if (std::filesystem::exists(path, error) && !std::filesystem::is_directory(path, error)) {
        if (!path.has_parent_path()) return;
        folder = platform::path_text(path.parent_path());
    }
    const auto started = os.spawn(platform::file_manager(os), {*folder}, {});
    if (!started.started) {
        report_error("Could not open " + *folder + " in the file manager : " + started.error);
    }
}

void open_link(platform::Platform& os, const std::string& link) {
    if (const auto error = os.open_with_default_handler(link)) {
        report_error("Could not open link " + link + " : " + *error);
    }
}

}  // namespace nex
