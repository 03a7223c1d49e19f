/*
 * Answers page commands from a constant table that ties each name to its argument keys and kinds,
 * a way of running, a body, and a closing JSON value or nullopt. The kinds decide what a body
 * receives: a StoredPath is already resolved when the body reads it, while a Text is exactly what
 * the page sent. Bodies read arguments by key, so a key or kind changed in a row needs the same
 * change in its body, or Args throws. The table is reached whole, by name, or as a JSON
 * description.
 */
#include "main/commands.h"

#include "main/kiosk.h"
#include "main/log.h"
#include "platform/error_report.h"
#include "state/app_config.h"
#include "state/config_files.h"
#include "state/launch.h"
#include "state/project.h"
#include "state/project_files.h"
#include "state/roots.h"
#include "utils/copy_file.h"
#include "utils/path.h"
#include "utils/path_queries.h"
#include "utils/pe.h"
#include "utils/system.h"
#include "utils/text_file.h"
#include "utils/tree_copy.h"

namespace nex {
namespace {

using K = ArgKind;

// Maps an empty optional to null, so a page can tell "no value" from a present but empty text,
// which stays "".
Json optional_json(const std::optional<std::string>& value) {
    return value ? Json(*value) : Json(nullptr);
}

// The only body whose failure rejects the page's promise, with the reader's own text. Asked with
// `withEncoding`, it also names the encoding that decoded the text: a shared file read through the
// windows-1252 fallback is one the pages warn about before they save it back in UTF-8.
Json read_file_body(const CommandContext&, const Args& a) {
    auto read = read_text_file(a.text("filePath"));
    // The test is on the optional and not on its content, so a text that was read but is empty is
    // still answered.
    if (!read.text) throw CommandRejection{read.error};
    // The flag changes the shape of the answer: a bare string without it, an object with `text`
    // and `encoding` with it. An absent or null flag was decoded as false, so callers that omit it
    // get the string.
    if (!a.flag("withEncoding")) return Json(std::move(*read.text));
    return Json{{"text", std::move(*read.text)}, {"encoding", encoding_name(read.encoding)}};
}

// A page's copy (an Ostrel version's configuration folder) appears whole or not at all, as the
// launch's does: a copy killed midway, or one another launcher is making, is never found in its
// place and taken for whole.
Json copy_folder_body(const CommandContext&, const Args& a) {
    // `src` arrives resolved because its kind is StoredPath; `dest` is a Text and is used as the
    // page sent it, so a relative destination is not resolved against the roots here.
    const std::string& destination = a.text("dest");
    switch (copy_folder_into_place(a.text("src"), destination)) {
        case PlacedCopy::Copied:
            return true;
        case PlacedCopy::AlreadyThere:
            // The page gets false both here and for Failed, so this report is what sets an
            // existing destination apart. Failed adds no report of its own in this body.
            report_error("Could not copy directory : the destination " + destination +
                         " already exists");
            return false;
        case PlacedCopy::Failed:
            break;
    }
    return false;
}

// Values shared by the rows of kCommands. They stand before the table because objects in one
// source file are initialized in order of definition, and the table reads them while it is being
// built.
const Json kFalse = false;
const Json kNull = nullptr;
const Json kEmptyText = "";
// An explicit array, because a default Json would be null and not an empty list.
const Json kEmptyList = Json::array();

// clang-format off
const std::vector<Command> kCommands = {
    {"save_console_log", {{"msg", K::Message}}, Runs::Sync,
     [](const CommandContext& c, const Args& a) { save_console_log(c.state, a.message("msg")); return Json(nullptr); }, kNull},
    {"is_kiosk", {}, Runs::Sync,
     [](const CommandContext& c, const Args&) { return Json(is_kiosk(c.shell, c.window)); }, kFalse},
    {"toggle_kiosk", {}, Runs::Sync,
     [](const CommandContext& c, const Args&) { return Json(toggle_kiosk(c.shell)); }, kFalse},
    {"is_dev", {}, Runs::Sync,
     [](const CommandContext&, const Args&) { return Json(false); }, kFalse},
    {"get_exec_path", {}, Runs::Sync,
     [](const CommandContext& c, const Args&) { return optional_json(c.state.exec_folder); }, kNull},
    {"get_folder_root_path", {{"rootName", K::Text}}, Runs::Sync,
     [](const CommandContext& c, const Args& a) { return optional_json(get_root_path(c.state, a.text("rootName"))); }, kNull},
    {"get_nex_file", {{"file", K::Text}}, Runs::Sync,
     [](const CommandContext& c, const Args& a) { return optional_json(get_nex_file(c.state, a.text("file"))); }, kNull},
    {"resolve_relative_path", {{"path", K::StoredPath}}, Runs::Sync,
     [](const CommandContext&, const Args& a) { return Json(a.text("path")); }, std::nullopt},
    {"compute_root_path", {{"path", K::Text}}, Runs::Sync,
     [](const CommandContext& c, const Args& a) { return Json(compute_root_path(c.state, a.text("path"))); }, std::nullopt},
    {"get_folder_parent", {{"path", K::StoredPath}}, Runs::Sync,
     [](const CommandContext&, const Args& a) { return Json(parent_of(a.text("path")).value_or("")); }, kEmptyText},
    {"get_basename", {{"path", K::Text}}, Runs::Sync,
     [](const CommandContext&, const Args& a) { return optional_json(file_stem(a.text("path"))); }, kNull},
    {"get_parent", {{"path", K::StoredPath}}, Runs::Sync,
     [](const CommandContext&, const Args& a) { return optional_json(parent_of(a.text("path"))); }, kNull},
    {"is_directory", {{"filePath", K::Text}}, Runs::Async,
     [](const CommandContext&, const Args& a) { return Json(is_directory(a.text("filePath"))); }, kFalse},
    {"is_empty", {{"path", K::Text}}, Runs::Async,
     [](const CommandContext&, const Args& a) { return Json(is_empty(a.text("path"))); }, kFalse},
    {"check_path_exist", {{"filePath", K::StoredPath}}, Runs::Async,
     [](const CommandContext&, const Args& a) { return Json(path_exists(a.text("filePath"))); }, kFalse},
    {"get_app_config_path", {{"appId", K::AppType}, {"versionOpt", K::OptionalText}}, Runs::Async,
     [](const CommandContext& c, const Args& a) {
         // `appId` is required and null is refused for it, while an absent or null `versionOpt`
         // arrives as an empty optional and is passed on as such.
         return Json(get_app_config_path(c.state, a.app_type("appId"), a.optional_text("versionOpt")));
     }, std::nullopt},
    {"read_file", {{"filePath", K::Text}, {"withEncoding", K::OptionalFlag}}, Runs::Async, read_file_body, std::nullopt},
    {"write_file", {{"filePath", K::StoredPath}, {"content", K::Text}}, Runs::Async,
     [](const CommandContext&, const Args& a) { return Json(write_file(a.text("filePath"), a.text("content"))); },
     kFalse},
    {"get_conf_data", {{"files", K::StoredPathList}}, Runs::Async,
     [](const CommandContext&, const Args& a) { return Json(get_conf_data(a.texts("files"))); }, kEmptyText},
    {"copy_folder", {{"src", K::StoredPath}, {"dest", K::Text}}, Runs::Async, copy_folder_body, kFalse},
    {"copy_image_into_root", {{"path", K::Text}, {"toRoot", K::Text}}, Runs::Async,
     [](const CommandContext& c, const Args& a) {
         // The root is looked up by name at each call. An empty lookup result is not answered here
         // but handed on to copy_image_into_root.
         return optional_json(copy_image_into_root(a.text("path"), get_root_path(c.state, a.text("toRoot"))));
     }, kNull},
    {"get_metadata", {{"filePath", K::StoredPath}}, Runs::Async,
     [](const CommandContext&, const Args& a) {
         // The answer has two places, name then version, and each can be null without the other: a
         // file with only a version gives [null, "1.2"]. The closing value of this row keeps the
         // same shape, so a page can index either one.
         const auto info = read_product_info(a.text("filePath"));
         return Json::array({optional_json(info.name), optional_json(info.version)});
     }, Json::array({nullptr, nullptr})},
    {"get_version", {}, Runs::Sync, [](const CommandContext&, const Args&) { return Json(get_version()); }, std::nullopt},
    {"get_locale", {}, Runs::Sync,
     [](const CommandContext& c, const Args&) { return Json(get_locale(c.platform)); }, "en"},
    {"is_github", {}, Runs::Sync,
     [](const CommandContext& c, const Args&) { return Json(is_github(c.platform)); }, kFalse},
    {"check_admin", {{"adminsIds", K::TextList}}, Runs::Sync,
     [](const CommandContext& c, const Args& a) { return Json(check_admin(c.platform, a.texts("adminsIds"))); }, kFalse},
    {"get_username", {}, Runs::Sync,
     [](const CommandContext& c, const Args&) { return Json(get_username(c.platform)); }, "unknown"},
    {"open_explorer", {{"path", K::StoredPath}}, Runs::Sync,
     [](const CommandContext& c, const Args& a) { open_explorer(c.platform, a.text("path")); return Json(nullptr); }, kNull},
    {"open_link", {{"link", K::Text}}, Runs::Sync,
     [](const CommandContext& c, const Args& a) { open_link(c.platform, a.text("link")); return Json(nullptr); }, kNull},
    {"get_project_name", {{"filePath", K::Text}}, Runs::Async,
     [](const CommandContext&, const Args& a) { return optional_json(get_project_name(a.text("filePath"))); }, kNull},
    {"get_package_projects", {}, Runs::Async,
     [](const CommandContext& c, const Args&) { return to_json(get_package_projects(get_root_path(c.state, "PROJECTS"))); },
     kEmptyList},
    {"find_project_file", {{"projectPath", K::StoredPath}}, Runs::Async,
     [](const CommandContext&, const Args& a) {
         // The result is tested before it is dereferenced; finding no project file is answered as
         // null.
         const auto kind = find_project_file(a.text("projectPath"));
         return kind ? to_json(*kind) : Json(nullptr);
     }, kNull},
    {"get_project_file_default", {}, Runs::Async,
     [](const CommandContext&, const Args&) { return to_json(get_project_file_default()); }, kNull},
    {"find_kvuser_for_project", {{"projectPath", K::StoredPath}}, Runs::Async,
     [](const CommandContext& c, const Args& a) {
         // `projectPath` is already resolved by its kind. The applications come from the state and
         // `arrived` from the request's context, and an empty result becomes null.
         return optional_json(
             find_kvuser_for_project(a.text("projectPath"), c.state.applications, c.platform, c.arrived));
     }, kNull},
    {"open_project", {{"projectPath", K::Text}, {"exec", K::Executable}, {"showStartup", K::Flag}, {"create", K::Flag}},
     Runs::Launch,
     [](const CommandContext& c, const Args& a) {
         // Here `projectPath` is a Text, unlike in find_project_file and find_kvuser_for_project,
         // so the argument reading leaves it unresolved. Both flags are of kind Flag, so a request
         // that omits one or sends null is refused by read_args and not taken as false.
         return Json(open_project(c.state, c.platform, c.executables, a.text("projectPath"), a.executable("exec"),
                                  a.flag("showStartup"), a.flag("create")));
     }, std::nullopt},
    {"get_project_config_files", {}, Runs::Sync,
     [](const CommandContext&, const Args&) { return to_json(get_project_config_files()); }, kEmptyList},
    {"get_app_config_files", {{"appType", K::OptionalAppType}}, Runs::Sync,
     [](const CommandContext&, const Args& a) { return to_json(get_app_config_files(a.optional_app_type("appType"))); },
     kEmptyList},
    {"get_libraries_files", {}, Runs::Sync,
     [](const CommandContext&, const Args&) { return to_json(get_libraries_files()); }, kEmptyList},
    {"get_libraries_folder", {}, Runs::Sync,
     [](const CommandContext& c, const Args&) { return Json(get_libraries_folder(c.state)); }, std::nullopt},
};
// clang-format on

}  // namespace

// The table is built during static initialization, so code in another file that runs before main
// must not count on it being filled.
const std::vector<Command>& command_table() {
    return kCommands;
}

// Describes the table without its bodies and closing values. The is_empty row becomes {"name":
// "is_empty", "runs": "async", "args": [{"key": "path", "kind": "text"}]}; Json is an ordered
// type, so the members keep this order.
Json command_table_json() {
    Json table = Json::array();
    for (const auto& command : kCommands) {
        // Starting from an array gives a command without arguments `[]` and not null.
        Json args = Json::array();
        for (const auto& arg : command.args) {
            args.push_back({{"key", arg.key}, {"kind", kind_name(arg.kind)}});
        }
        // Only Sync is told apart, so open_project, which is Runs::Launch, is listed as "async".
        table.push_back({{"name", command.name},
                         {"runs", command.runs == Runs::Sync ? "sync" : "async"},
                         {"args", std::move(args)}});
    }
    return table;
}

// Compares names exactly, case included, and answers nullptr for an unknown one, which the caller
// must test. If two rows had the same name, the first would win. The pointer leads into the
// constant table, so it stays valid after the call and must not be freed.
const Command* find_command(std::string_view name) {
    for (const auto& command : kCommands) {
        if (command.name == name) return &command;
    }
    return nullptr;
}

}  // namespace nex
