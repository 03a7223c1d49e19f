// Korvel's per-user files: each names the project last opened in Korvel and when it was opened.
// The launcher only reads them, afresh for every request: requests waiting at the same moment share
// one listing and read that began after they arrived.
#pragma once

#include <chrono>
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
std::optional<std::string> get_app_data_folder(const Application& application,
                                               platform::Platform& os);
/// The regular files of `folder` (links followed) whose extension is exactly "kvuser", in listing
/// order; none when the folder cannot be listed.
std::vector<std::string> list_kvuser_files(std::string_view folder);
/// The texts of the first ProjectLastOpenDate and lastProjectPath elements.
KvuserRecord read_kvuser(const pugi::xml_document& document);

/// A path read lexically, as per-user files are compared: the same text for two paths exactly when
/// they name the same place, name by name with either separator, the drive letter without regard
/// to case and every other name (server and share included) byte for byte.
std::string place_key(std::string_view path, PathSyntax syntax = kHostSyntax);
/// Whether two paths name the same place: the same `place_key`.
bool same_project_path(std::string_view a, std::string_view b, PathSyntax syntax = kHostSyntax);

/// When a request arrived: its answer comes from a listing and a read that began later.
using Arrival = std::chrono::steady_clock::time_point;

/// The ProjectLastOpenDate text (even empty) of the first per-user file of `folder`, in listing
/// order, whose lastProjectPath names `project_path` (already resolved). Every file is read and
/// parsed before any is compared; one that cannot be read or parsed never matches. Absent when
/// none matches. The folder is listed and read after `arrived`, once for all the requests
/// waiting for it then.
std::optional<std::string> find_kvuser_in(std::string_view project_path, std::string_view folder,
                                          Arrival arrived = std::chrono::steady_clock::now());
/// The same over Korvel's per-user folder, Korvel being the first row of `applications` of its
/// type. Absent without such a row or an APPDATA folder.
std::optional<std::string> find_kvuser_for_project(
    std::string_view project_path, const std::vector<Application>& applications,
    platform::Platform& os, Arrival arrived = std::chrono::steady_clock::now());

}  // namespace nex
