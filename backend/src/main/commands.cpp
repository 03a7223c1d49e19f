#include "main/commands.h"

#include "main/kiosk.h"
#include "main/log.h"
#include "state/app_config.h"
#include "state/config_files.h"
#include "state/roots.h"
#include "utils/file.h"
#include "utils/path.h"
#include "utils/pe.h"
#include "utils/path_queries.h"
#include "utils/system.h"

namespace nex {
namespace {

using K = ArgKind;

Json optional_json(const std::optional<std::string>& value) { return value ? Json(*value) : Json(nullptr); }

// The only body whose failure rejects the page's promise, with the reader's own text.
Json read_file_body(const CommandContext&, const Args& a) {
    auto read = read_text_file(a.text(0));
    if (!read.text) throw CommandRejection(read.error);
    return Json(std::move(*read.text));
}

const Json kFalse = false;
const Json kNull = nullptr;
const Json kEmptyText = "";
const Json kEmptyList = Json::array();

// clang-format off
const std::vector<Command> kCommands = {
    {"save_console_log", {{"msg", K::Message}}, Runs::Sync,
     [](const CommandContext& c, const Args& a) { save_console_log(c.state, a.message(0)); return Json(nullptr); }, kNull},
    {"is_kiosk", {}, Runs::Sync,
     [](const CommandContext& c, const Args&) { return Json(is_kiosk(c.shell, c.window)); }, kFalse},
    {"toggle_kiosk", {}, Runs::Sync,
     [](const CommandContext& c, const Args&) { return Json(toggle_kiosk(c.shell)); }, kFalse},
    {"is_dev", {}, Runs::Sync,
     [](const CommandContext&, const Args&) { return Json(false); }, kFalse},
    {"get_exec_path", {}, Runs::Sync,
     [](const CommandContext&, const Args&) { return optional_json(exec_folder()); }, kNull},
    {"get_folder_root_path", {{"rootName", K::Text}}, Runs::Sync,
     [](const CommandContext& c, const Args& a) { return optional_json(find_root(c.state.roots, a.text(0))); }, kNull},
    {"get_nex_file", {{"file", K::Text}}, Runs::Sync,
     [](const CommandContext&, const Args& a) { return optional_json(get_nex_file(a.text(0))); }, kNull},
    {"resolve_relative_path", {{"path", K::Text}}, Runs::Sync,
     [](const CommandContext&, const Args& a) { return Json(resolve_relative_path(a.text(0))); }, std::nullopt},
    {"compute_root_path", {{"path", K::Text}}, Runs::Sync,
     [](const CommandContext& c, const Args& a) { return Json(compute_root_path(c.state.roots, a.text(0))); }, std::nullopt},
    {"get_folder_parent", {{"path", K::Text}}, Runs::Sync,
     [](const CommandContext&, const Args& a) { return Json(parent_of(resolve_relative_path(a.text(0))).value_or("")); }, kEmptyText},
    {"get_basename", {{"path", K::Text}}, Runs::Sync,
     [](const CommandContext&, const Args& a) { return optional_json(file_stem(a.text(0))); }, kNull},
    {"get_parent", {{"path", K::Text}}, Runs::Sync,
     [](const CommandContext&, const Args& a) { return optional_json(parent_of(resolve_relative_path(a.text(0)))); }, kNull},
    {"is_directory", {{"filePath", K::Text}}, Runs::Async,
     [](const CommandContext&, const Args& a) { return Json(is_directory(a.text(0))); }, kFalse},
    {"is_empty", {{"path", K::Text}}, Runs::Async,
     [](const CommandContext&, const Args& a) { return Json(is_empty(a.text(0))); }, kFalse},
    {"check_path_exist", {{"filePath", K::Text}}, Runs::Async,
     [](const CommandContext&, const Args& a) { return Json(path_exists(resolve_relative_path(a.text(0)))); }, kFalse},
    {"get_app_config_path", {{"appId", K::AppType}, {"versionOpt", K::OptionalText}}, Runs::Async,
     [](const CommandContext&, const Args& a) { return Json(get_app_config_path(a.app_type(0), a.optional_text(1))); },
     std::nullopt},
    {"read_file", {{"filePath", K::Text}}, Runs::Async, read_file_body, std::nullopt},
    {"write_file", {{"filePath", K::Text}, {"content", K::Text}}, Runs::Async,
     [](const CommandContext&, const Args& a) { return Json(write_file(resolve_relative_path(a.text(0)), a.text(1))); },
     kFalse},
    {"get_conf_data", {{"files", K::TextList}}, Runs::Async,
     [](const CommandContext&, const Args& a) {
         std::vector<std::string> resolved;
         for (const auto& file : a.texts(0)) resolved.push_back(resolve_relative_path(file));
         return Json(get_conf_data(resolved));
     }, kEmptyText},
    {"copy_folder", {{"src", K::Text}, {"dest", K::Text}}, Runs::Async,
     [](const CommandContext&, const Args& a) { return Json(copy_folder(resolve_relative_path(a.text(0)), a.text(1))); },
     kFalse},
    {"copy_image_into_root", {{"path", K::Text}, {"toRoot", K::Text}}, Runs::Async,
     [](const CommandContext&, const Args& a) { return optional_json(copy_image_into_root(a.text(0), get_root_path(a.text(1)))); },
     kNull},
    {"get_metadata", {{"filePath", K::Text}}, Runs::Async,
     [](const CommandContext&, const Args& a) {
         const auto info = read_product_info(resolve_relative_path(a.text(0)));
         return Json::array({optional_json(info.name), optional_json(info.version)});
     }, Json::array({nullptr, nullptr})},
    {"get_version", {}, Runs::Sync, [](const CommandContext&, const Args&) { return Json(get_version()); }, std::nullopt},
    {"get_locale", {}, Runs::Sync, [](const CommandContext&, const Args&) { return Json(get_locale()); }, "en"},
    {"is_github", {}, Runs::Sync, [](const CommandContext&, const Args&) { return Json(is_github()); }, kFalse},
    {"check_admin", {{"adminsIds", K::TextList}}, Runs::Sync,
     [](const CommandContext&, const Args& a) { return Json(check_admin(a.texts(0))); }, kFalse},
    {"get_username", {}, Runs::Sync, [](const CommandContext&, const Args&) { return Json(get_username()); }, "unknown"},
    {"open_explorer", {{"path", K::Text}}, Runs::Sync,
     [](const CommandContext&, const Args& a) { open_explorer(resolve_relative_path(a.text(0))); return Json(nullptr); }, kNull},
    {"open_link", {{"link", K::Text}}, Runs::Sync,
     [](const CommandContext&, const Args& a) { open_link(a.text(0)); return Json(nullptr); }, kNull},
    {"get_project_name", {{"filePath", K::Text}}, Runs::Async, nullptr, kNull},
    {"get_package_projects", {}, Runs::Async, nullptr, kEmptyList},
    {"find_project_file", {{"projectPath", K::Text}}, Runs::Async, nullptr, kNull},
    {"get_project_file_default", {}, Runs::Async, nullptr, kNull},
    {"find_kvuser_for_project", {{"projectPath", K::Text}}, Runs::Async, nullptr, kNull},
    {"open_project", {{"projectPath", K::Text}, {"exec", K::Executable}, {"showStartup", K::Flag}, {"create", K::Flag}},
     Runs::Async, nullptr, std::nullopt},
    {"get_project_config_files", {}, Runs::Sync,
     [](const CommandContext&, const Args&) { return to_json(get_project_config_files()); }, kEmptyList},
    {"get_app_config_files", {{"appType", K::OptionalAppType}}, Runs::Sync,
     [](const CommandContext&, const Args& a) { return to_json(get_app_config_files(a.optional_app_type(0))); }, kEmptyList},
    {"get_libraries_files", {}, Runs::Sync,
     [](const CommandContext&, const Args&) { return to_json(get_libraries_files()); }, kEmptyList},
    {"get_libraries_folder", {}, Runs::Sync,
     [](const CommandContext&, const Args&) { return Json(get_libraries_folder()); }, std::nullopt},
};
// clang-format on

}  // namespace

const std::vector<Command>& command_table() { return kCommands; }

const Command* find_command(std::string_view name) {
    for (const auto& command : kCommands) {
        if (command.name == name) return &command;
    }
    return nullptr;
}

}  // namespace nex
