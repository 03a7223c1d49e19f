// The kinds of project file that make a folder a project, and the projects found on disk: which
// kind a folder holds, a project's display name, and every project below a folder.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/records.h"
#include "utils/xml.h"

namespace nex {

/// One kind of project file.
struct ProjectFile {
    std::string id;
    std::vector<AppTypes> app_id;  ///< The applications that open projects of this kind.
    std::string filename;          ///< The exact name of the file inside the project folder.
    bool site = false;
};

/// A project found on disk.
struct ProjectInfo {
    std::string name;      ///< Display name.
    std::string diskpath;  ///< Full path of the project folder.
    ProjectFile file_type;
};

/// The four kinds in search order (the first found decides): SITE_KVP, SITE_XML, KVP, XML.
std::vector<ProjectFile> project_file_kinds();
/// The kind a new project gets: the row KVP.
ProjectFile get_project_file_default();

/// Whether the last name of `path` is the file name of a kind, byte for byte.
bool is_project_file(std::string_view path);
/// The first kind whose file exists in `folder` (used as given: callers resolve a stored path
/// first); absent when the folder or every candidate is missing.
std::optional<ProjectFile> find_project_file(std::string_view folder);

/// `owner - name`, or `name` alone when the owner is empty.
std::string project_display_name(const ProjectXmlInfo& info);
/// The display name read from the project file `file_path` (used as given). Absent, without
/// reading, when its name is no project file's. A file that cannot be read or parsed gives its
/// parent folder's name, with a line on standard error (a second one, and absent, without one).
std::optional<std::string> get_project_name(std::string_view file_path);

/// Every project below the folder `projects_root`, level by level: within a level in the order in
/// which their parents were listed, within a folder in listing order. A project folder is not
/// searched further; the root itself is never taken for one. Folders reached again through links
/// are not walked twice. What cannot be listed or read is skipped; a project file that cannot be
/// read or parsed gives its folder's name, with a line on standard error. Empty without a root.
std::vector<ProjectInfo> get_package_projects(const std::optional<std::string>& projects_root);

/// {"id", "app_id", "filename", "site"} in that order.
nlohmann::ordered_json to_json(const ProjectFile& kind);
/// {"name", "diskpath", "file_type"} in that order.
nlohmann::ordered_json to_json(const ProjectInfo& project);
nlohmann::ordered_json to_json(const std::vector<ProjectInfo>& projects);

}  // namespace nex
