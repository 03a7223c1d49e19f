// The page interface's dialogs: file and folder choosers and the yes/no question. Each is modal to
// its window, runs within the event loop, and calls `done` once with its answer.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace nex::shell {

using DialogDone = std::function<void(nlohmann::ordered_json answer)>;

/// Options {directory, multiple, filters [{name, extensions}], defaultPath, title}. Answers the
/// chosen path, the list of paths when `multiple`, or null when cancelled.
void open_dialog(GtkWindow* parent, const nlohmann::ordered_json& options, DialogDone done);

/// Options {filters, defaultPath, title}; asks before replacing a file. Answers the path or null.
void save_dialog(GtkWindow* parent, const nlohmann::ordered_json& options, DialogDone done);

/// Options {title, kind ("info", "warning", "error"), okLabel, cancelLabel}. Answers true for
/// yes, false for no or a closed dialog.
void ask_dialog(GtkWindow* parent, const std::string& message, const nlohmann::ordered_json& options,
                DialogDone done);

}  // namespace nex::shell
