/*
 * Recognises project folders by the files they hold and collects the projects below a root. The
 * table from project_file_kinds feeds the folder lookup, the file name test and the default kind,
 * and its order settles which kind wins. get_package_projects walks the tree, asks kind_in about
 * each folder and lets read_found_project fill in the name; the to_json functions then turn the
 * results into ordered JSON. A project file that cannot be read is reported, and its folder's name
 * is used instead.
 */
#include "state/project_files.h"

#include <algorithm>
#include <unordered_set>

#include "platform/error_report.h"
#include "platform/platform.h"
#include "utils/folder_listing.h"
#include "utils/path.h"
#include "utils/path_queries.h"

namespace nex {
namespace {

std::string unreadable_project_line(std::string_view file, std::string_view error) {
    return "error while parsing " + std::string(file) + " : " + std::string(error);
}

// The first kind whose file lies in `folder`, a folder known to exist.
std::optional<ProjectFile> kind_in(std::string_view folder) {
    // The table is a fresh copy made for this call, so moving a row out of it takes nothing from
    // other callers.
    for (ProjectFile& kind : project_file_kinds()) {
        if (path_exists(join_path(folder, kind.filename))) return std::move(kind);
    }
    return std::nullopt;
}

ProjectInfo read_found_project(const FolderEntry& folder, ProjectFile kind) {
    const std::string file = join_path(folder.path, kind.filename);
    const ProjectXmlRead read = read_project_info(file);
    // The folder's name stands in until the file supplies a better one, so an unreadable project
    // is still listed.
    std::string name = folder.name;
    if (read.info) {
        name = project_display_name(*read.info);
    } else {
        report_error(unreadable_project_line(file, read.error));
    }
    return {std::move(name), folder.path, std::move(kind)};
}

}  // namespace

// Row order is search order: a folder holding both KorvelSite.kvp and Korvel.kvp counts as
// SITE_KVP. Each call builds a new vector that the caller may change.
std::vector<ProjectFile> project_file_kinds() {
    using enum AppTypes;
    return {
        {"SITE_KVP", {KV}, "KorvelSite.kvp", true},
        {"SITE_XML", {KV}, "KorvelSite.xml", true},
        {"KVP", {KV, OL, KVM, FX}, "Korvel.kvp", false},
        {"XML", {KV, KVM}, "Korvel.xml", false},
    };
}

ProjectFile get_project_file_default() {
    const std::vector<ProjectFile> kinds = project_file_kinds();
    // Dereferenced without a test for the end, so the table has to keep a row with the id KVP.
    return *std::find_if(kinds.begin(), kinds.end(),
                         [](const ProjectFile& kind) { return kind.id == "KVP"; });
}

// Compares the name alone and does not look at the disk, so a path to a file that does not exist
// can pass.
bool is_project_file(std::string_view path) {
    const std::optional<std::string> name = last_name(path);
    if (!name) return false;
    const auto kinds = project_file_kinds();
    return std::any_of(kinds.begin(), kinds.end(),
                       [&](const ProjectFile& kind) { return kind.filename == *name; });
}

std::optional<ProjectFile> find_project_file(std::string_view folder) {
    if (!path_exists(folder)) return std::nullopt;
    return kind_in(folder);
}

std::string project_display_name(const ProjectXmlInfo& info) {
    return info.owner.empty() ? info.name : info.owner + " - " + info.name;
}

std::optional<std::string> get_project_name(std::string_view file_path) {
    if (!is_project_file(file_path)) return std::nullopt;
    const ProjectXmlRead read = read_project_info(file_path);
    if (read.info) return project_display_name(*read.info);
    report_error(unreadable_project_line(file_path, read.error));
    // The folder stands in for the unreadable file: Demo/Korvel.kvp gives "Demo".
    const std::optional<std::string> parent = parent_of(file_path);
    std::optional<std::string> folder_name = parent ? last_name(*parent) : std::nullopt;
    if (!folder_name) report_error("No project folder name found");
    return folder_name;
}

std::vector<ProjectInfo> get_package_projects(const std::optional<std::string>& projects_root) {
    std::vector<ProjectInfo> projects;
    if (!projects_root) return projects;
    // The folders entered so far, by where they really are: a link back to a folder above its own
    // would make the walk endless.
    std::unordered_set<std::string> entered;
    const std::optional<std::string> root = platform::folder_identity(*projects_root);
    if (!root) return projects;
    // The root counts as entered from the start, so a link leading back to it is not walked again.
    entered.insert(*root);
    std::vector<std::string> level{*projects_root};
    while (!level.empty()) {
        // The next level is gathered apart, because adding to the vector being looped over would
        // invalidate the loop's iterators.
        std::vector<std::string> next;
        for (const std::string& folder : level) {
            const auto entries = list_folder(folder);
            if (!entries) continue;
            for (const FolderEntry& entry : *entries) {
                // Files, and entries that cannot be read, have none.
                const std::optional<std::string> identity = platform::folder_identity(entry.path);
                if (!identity) continue;
                // Tested before the identity is recorded, so a project is never entered into the
                // set: one reached both directly and through a link is listed under each path. The
                // set limits just the folders that are searched further.
                if (auto kind = kind_in(entry.path)) {
                    projects.push_back(read_found_project(entry, std::move(*kind)));
                } else if (entered.insert(*identity).second) {
                    // Reached when the insertion was new; a folder already entered by another path
                    // is dropped here, which is what makes the walk end.
                    next.push_back(entry.path);
                }
            }
        }
        level = std::move(next);
    }
    return projects;
}

nlohmann::ordered_json to_json(const ProjectFile& kind) {
    nlohmann::ordered_json apps = nlohmann::ordered_json::array();
    // Applications are written by name, such as "KVM", not by the number of the enumerator.
    for (AppTypes type : kind.app_id) apps.push_back(app_type_name(type));
    return {{"id", kind.id}, {"app_id", apps}, {"filename", kind.filename}, {"site", kind.site}};
}

nlohmann::ordered_json to_json(const ProjectInfo& project) {
    return {{"name", project.name},
            {"diskpath", project.diskpath},
            {"file_type", to_json(project.file_type)}};
}

nlohmann::ordered_json to_json(const std::vector<ProjectInfo>& projects) {
    // Starts as an array so that an empty list is written as [] and not as null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const ProjectInfo& project : projects) list.push_back(to_json(project));
    return list;
}

}  // namespace nex
