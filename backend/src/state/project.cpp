#include "state/project.h"

#include <algorithm>
#include <unordered_map>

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

// A drive (C:) in lower case; a network or device prefix as written, but for the kind of its
// separators.
std::string prefix_key(std::string_view prefix) {
    std::string key(prefix);
    if (key.size() == 2 && key[1] == ':') {
        key[0] = ascii_lower(key[0]);
    } else {
        std::replace_if(key.begin(), key.end(), is_separator, '/');
    }
    return key;
}

KvuserRecord read_kvuser_file(const std::string& file) {
    const TextRead read = read_text_file(file);
    if (!read.text) return {};
    const auto document = parse_xml(*read.text);
    return document ? read_kvuser(*document) : KvuserRecord{};
}

// The folder's files as compared: for each place they name, the date of the first file naming it
// in listing order.
using KvuserDates = std::unordered_map<std::string, std::string>;

KvuserDates read_kvuser_folder(const std::string& folder) {
    KvuserDates dates;
    for (const std::string& file : list_kvuser_files(folder)) {
        KvuserRecord record = read_kvuser_file(file);
        dates.try_emplace(place_key(record.last_project_path),
                          std::move(record.project_last_open_date));
    }
    return dates;
}

SharedRead<KvuserDates>& kvuser_folder_reads() {
    static SharedRead<KvuserDates> reads(read_kvuser_folder);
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
        // A link, or an entry the listing could not type, is looked at.
        const bool regular = entry.type == std::filesystem::file_type::regular ||
                             ((entry.type == std::filesystem::file_type::symlink ||
                               entry.type == std::filesystem::file_type::none) &&
                              is_file(entry.path));
        if (file_extension(entry.name) == "kvuser" && regular) files.push_back(entry.path);
    }
    return files;
}

KvuserRecord read_kvuser(const pugi::xml_document& document) {
    return {get_tag_text(document, "ProjectLastOpenDate").text.value_or(""),
            get_tag_text(document, "lastProjectPath").text.value_or("")};
}

std::string place_key(std::string_view path, PathSyntax syntax) {
    const std::string normal = normal_form(path, syntax);
    const std::string_view prefix = split_path(normal, syntax).prefix;
    // The prefix's length keeps it apart from the rest, which the normal form writes one way only:
    // the root separator, then the names joined by one separator, none of them holding one.
    std::string key = std::to_string(prefix.size()) + ':' + prefix_key(prefix);
    key.append(std::string_view(normal).substr(prefix.size()));
    return key;
}

bool same_project_path(std::string_view a, std::string_view b, PathSyntax syntax) {
    return place_key(a, syntax) == place_key(b, syntax);
}

std::optional<std::string> find_kvuser_in(std::string_view project_path, std::string_view folder,
                                          Arrival arrived) {
    const auto dates = kvuser_folder_reads().get(std::string(folder), arrived);
    const auto found = dates->find(place_key(project_path));
    if (found == dates->end()) return std::nullopt;
    return found->second;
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
