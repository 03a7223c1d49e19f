// Korvel's per-user files: each names the project last opened in Korvel and when it was opened.
// The launcher only reads them, afresh on every request.
#pragma once

#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "state/records.h"
#include "utils/path.h"

namespace nex {

/// The two texts of one per-user file; each empty when its element is missing or has no text.
struct KvuserRecord {
    std::string project_last_open_date;
    std::string last_project_path;
};

/// The per-user folder of `application`: the APPDATA folder of `os` joined with its name. Absent
/// when APPDATA is unknown, with get_appdata's line and "Could not determine app path" on
/// standard error.
std::optional<std::string> get_app_data_folder(const Application& application, platform::Platform& os);
/// The regular files of `folder` (links followed) whose extension is exactly "kvuser", in listing
/// order; none when the folder cannot be listed.
std::vector<std::string> list_kvuser_files(std::string_view folder);
/// The texts of the first ProjectLastOpenDate and lastProjectPath elements.
KvuserRecord read_kvuser(const pugi::xml_document& document);

/// Whether two paths name the same place, read lexically: both in normal form, then compared name
/// by name with either separator, the drive letter without regard to case and every other name
/// (server and share included) byte for byte.
bool same_project_path(std::string_view a, std::string_view b, PathSyntax syntax = kHostSyntax);

/// The ProjectLastOpenDate text (even empty) of the first per-user file of `folder`, in listing
/// order, whose lastProjectPath names `project_path` (already resolved). Every file is read and
/// parsed before any is compared; one that cannot be read or parsed never matches. Absent when
/// none matches.
std::optional<std::string> find_kvuser_in(std::string_view project_path, std::string_view folder);
/// The same over Korvel's per-user folder, Korvel being the first row of `applications` of its type.
/// Absent without such a row or an APPDATA folder.
std::optional<std::string> find_kvuser_for_project(std::string_view project_path,
                                                   const std::vector<Application>& applications,
                                                   platform::Platform& os);

}  // namespace nex
