#include "state/project.h"

#include <algorithm>

#include "platform/error_report.h"
#include "utils/folder_listing.h"
#include "utils/path_queries.h"
#include "utils/shared_read.h"
#include "utils/text_file.h"
#include "utils/xml.h"

namespace nex {
namespace {

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A drive (C:) matches in either case; a network or device prefix matches as written, but for the
// kind of its separators.
bool same_prefix(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const bool drive = a.size() == 2 && a[1] == ':';
    for (std::size_t i = 0; i < a.size(); ++i) {
        const bool same = (drive && i == 0)
                              ? ascii_lower(a[i]) == ascii_lower(b[i])
                              : a[i] == b[i] || (is_separator(a[i]) && is_separator(b[i]));
        if (!same) return false;
    }
    return true;
}

KvuserRecord read_kvuser_file(const std::string& file) {
    const TextRead read = read_text_file(file);
    if (!read.text) return {};
    const auto document = parse_xml(*read.text);
    return document ? read_kvuser(*document) : KvuserRecord{};
}

// One per-user file as compared: its date and the place its lastProjectPath names.
struct KvuserEntry {
    std::string project_last_open_date;
    ProjectPlace place;
};
using KvuserEntries = std::vector<KvuserEntry>;

KvuserEntries read_kvuser_folder(const std::string& folder) {
    KvuserEntries entries;
    for (const std::string& file : list_kvuser_files(folder)) {
        KvuserRecord record = read_kvuser_file(file);
        entries.push_back(
            {std::move(record.project_last_open_date), project_place(record.last_project_path)});
    }
    return entries;
}

SharedRead<KvuserEntries>& kvuser_folder_reads() {
    static SharedRead<KvuserEntries> reads(read_kvuser_folder);
    return reads;
}

}  // namespace

std::optional<std::string> get_app_data_folder(const Application& application,
                                               platform::Platform& os) {
    const std::optional<std::string> appdata = get_appdata(os);
    if (!appdata) {
        report_error("Could not determine app path");
        return std::nullopt;
    }
    return join_path(*appdata, application.name);
}

std::vector<std::string> list_kvuser_files(std::string_view folder) {
    std::vector<std::string> files;
    const auto entries = list_folder(folder);
    if (!entries) return files;
    for (const FolderEntry& entry : *entries) {
        if (file_extension(entry.name) == "kvuser" && is_file(entry.path))
            files.push_back(entry.path);
    }
    return files;
}

KvuserRecord read_kvuser(const pugi::xml_document& document) {
    return {get_tag_text(document, "ProjectLastOpenDate").text.value_or(""),
            get_tag_text(document, "lastProjectPath").text.value_or("")};
}

ProjectPlace project_place(std::string_view path, PathSyntax syntax) {
    const std::string normal = normal_form(path, syntax);
    const PathParts parts = split_path(normal, syntax);
    return {std::string(parts.prefix), parts.rooted,
            std::vector<std::string>(parts.names.begin(), parts.names.end())};
}

bool same_place(const ProjectPlace& a, const ProjectPlace& b) {
    return same_prefix(a.prefix, b.prefix) && a.rooted == b.rooted && a.names == b.names;
}

bool same_project_path(std::string_view a, std::string_view b, PathSyntax syntax) {
    return same_place(project_place(a, syntax), project_place(b, syntax));
}

std::optional<std::string> find_kvuser_in(std::string_view project_path, std::string_view folder,
                                          Arrival arrived) {
    const auto entries = kvuser_folder_reads().get(std::string(folder), arrived);
    const ProjectPlace project = project_place(project_path);
    for (const KvuserEntry& entry : *entries) {
        if (same_place(entry.place, project)) return entry.project_last_open_date;
    }
    return std::nullopt;
}

std::optional<std::string> find_kvuser_for_project(std::string_view project_path,
                                                   const std::vector<Application>& applications,
                                                   platform::Platform& os, Arrival arrived) {
    const auto korvel =
        std::find_if(applications.begin(), applications.end(),
                     [](const Application& app) { return app.app_type == AppTypes::KV; });
    if (korvel == applications.end()) return std::nullopt;
    const std::optional<std::string> folder = get_app_data_folder(*korvel, os);
    if (!folder) return std::nullopt;
    return find_kvuser_in(project_path, *folder, arrived);
}

}  // namespace nex
