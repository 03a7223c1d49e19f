/*
 * Turns JSON options into GTK file choosers and question boxes and hands the user's reply to a
 * callback. Nothing here waits for the user: each entry point finds the parent window, builds a
 * dialog, shows it modal and returns, and the response signal later brings the answer. Meanwhile
 * the callback sits in a heap object owned by the signal connection. A file reply is null, a path
 * or an array of paths; a question's is true or false. Without a parent window the callback runs
 * at once with null or false.
 */
#include "shell/dialogs_gtk.h"

#include <cctype>
#include <filesystem>
#include <optional>

#include "platform/platform.h"
#include "shell/glib_handles.h"

namespace nex::shell {
namespace {

// A missing option, or one of another type such as the string "true", reads as false.
bool flag_option(const Json& options, const char* name) {
    const auto it = options.find(name);
    return it != options.end() && it->is_boolean() && it->get<bool>();
}

// A value of another type counts as absent, so callers apply the same default in both cases.
std::optional<std::string> text_option(const Json& options, const char* name) {
    const auto it = options.find(name);
    if (it == options.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

/// A glob pattern matching `*.extension` in any letter case ("" or "*" match every file).
std::string extension_pattern(const std::string& extension) {
    if (extension.empty() || extension == "*") return "*";
    std::string pattern = "*.";
    for (const char c : extension) {
        // isalpha is undefined for negative values other than EOF, which a plain char can hold for
        // bytes above 127.
        const auto u = static_cast<unsigned char>(c);
        if (std::isalpha(u)) {
            // Each letter becomes a set of its two cases, so "png" gives *.[pP][nN][gG].
            pattern +=
                {'[', static_cast<char>(std::tolower(u)), static_cast<char>(std::toupper(u)), ']'};
        } else if (c == '*' || c == '?' || c == '[') {
            // A set of one character makes a wildcard match itself instead of acting as a pattern.
            pattern += {'[', c, ']'};
        } else {
            pattern += c;
        }
    }
    return pattern;
}

void add_filters(GtkFileChooser* chooser, const Json& options) {
    const auto filters = options.find("filters");
    if (filters == options.end() || !filters->is_array()) return;
    for (const Json& entry : *filters) {
        if (!entry.is_object()) continue;
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, text_option(entry, "name").value_or("").c_str());
        const auto extensions = entry.find("extensions");
        if (extensions != entry.end() && extensions->is_array()) {
            for (const Json& extension : *extensions) {
                if (extension.is_string()) {
                    gtk_file_filter_add_pattern(
                        filter, extension_pattern(extension.get<std::string>()).c_str());
                }
            }
        }
        gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
    }
}

/// Opens the chooser at `defaultPath`: a folder opens there; a file is selected in its folder;
/// for a save dialog a name that does not exist yet is proposed in its folder.
void apply_default_path(GtkFileChooser* chooser, const Json& options, bool saving) {
    const std::optional<std::string> text = text_option(options, "defaultPath");
    if (!text || text->empty()) return;
    namespace fs = std::filesystem;
    const fs::path path = platform::fs_path(*text);
    std::error_code error;
    // The overloads taking an error do not throw: a path that cannot be examined answers false and
    // falls through to the last branch.
    if (fs::is_directory(path, error)) {
        gtk_file_chooser_set_current_folder(chooser, path.c_str());
    } else if (fs::exists(path, error)) {
        gtk_file_chooser_select_filename(chooser, path.c_str());
        if (saving) gtk_file_chooser_set_current_name(chooser, path.filename().c_str());
    } else {
        // For /home/a/new.txt with only /home/a present, the folder is opened and a save dialog
        // proposes new.txt; an open dialog uses the folder alone.
        if (path.has_parent_path() && fs::is_directory(path.parent_path(), error)) {
            gtk_file_chooser_set_current_folder(chooser, path.parent_path().c_str());
        }
        if (saving && path.has_filename()) {
            gtk_file_chooser_set_current_name(chooser, path.filename().c_str());
        }
    }
}

void free_names(GSList* names) {
    g_slist_free_full(names, g_free);
}

// What a response handler needs once the opening call has returned. `multiple` fixes the shape of
// the reply: with it set, even one chosen file comes as an array of one.
struct Pending {
    DialogDone done;
    bool multiple;
};

void chooser_answered(GtkDialog* dialog, gint response, gpointer data) {
    auto* pending = static_cast<Pending*>(data);
    Json answer = nullptr;
    // Any other response, such as cancelling or closing the dialog, leaves the answer null.
    if (response == GTK_RESPONSE_ACCEPT) {
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
        if (pending->multiple) {
            answer = Json::array();
            const Owned<GSList, free_names> names(gtk_file_chooser_get_filenames(chooser));
            for (GSList* it = names.get(); it != nullptr; it = it->next) {
                answer.push_back(static_cast<const char*>(it->data));
            }
        } else if (const GText name{gtk_file_chooser_get_filename(chooser)}) {
            answer = name.get();
        }
    }
    // The callback is moved out first because its holder does not outlive the dialog. It runs
    // last, with the dialog already gone, so it can open another one.
    DialogDone done = std::move(pending->done);
    gtk_widget_destroy(GTK_WIDGET(dialog));  // frees `pending`
    done(std::move(answer));
}

void ask_answered(GtkDialog* dialog, gint response, gpointer data) {
    DialogDone done = std::move(static_cast<Pending*>(data)->done);
    gtk_widget_destroy(GTK_WIDGET(dialog));
    // Only the yes button gives true; no, Escape and closing the dialog all give false.
    done(response == GTK_RESPONSE_YES);
}

/// Shows `dialog` modal to `parent`; `answered` gets `pending`, which lives as long as the dialog.
void show_modal(GtkWidget* dialog, GtkWindow* parent, GCallback answered, Pending* pending) {
    gtk_window_set_transient_for(GTK_WINDOW(dialog), parent);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog), TRUE);
    // The closure's destroy notification deletes `pending`, so it is released even when the dialog
    // is destroyed along with its parent and no response came.
    g_signal_connect_data(
        dialog, "response", answered, pending,
        [](gpointer data, GClosure*) { delete static_cast<Pending*>(data); }, GConnectFlags{});
    gtk_window_present(GTK_WINDOW(dialog));
}

void chooser(GtkWindow* parent, const Json& given, GtkFileChooserAction action, DialogDone done) {
    // Anything but an object counts as empty options, so every lookup below takes its default.
    const Json options = given.is_object() ? given : Json::object();
    const bool saving = action == GTK_FILE_CHOOSER_ACTION_SAVE;
    const bool folders = action == GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER;
    const std::optional<std::string> title = text_option(options, "title");
    GtkWidget* dialog = gtk_file_chooser_dialog_new(
        title ? title->c_str() : nullptr, parent, action, "_Cancel", GTK_RESPONSE_CANCEL,
        saving ? "_Save" : (folders ? "_Select" : "_Open"), GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* file_chooser = GTK_FILE_CHOOSER(dialog);
    // Saving yields a single path whatever the options say; files and folders can both be chosen
    // in numbers.
    const bool multiple = !saving && flag_option(options, "multiple");
    gtk_file_chooser_set_select_multiple(file_chooser, multiple);
    // In save mode GTK itself asks before an existing file is accepted as the target.
    gtk_file_chooser_set_do_overwrite_confirmation(file_chooser, saving);
    if (!folders) add_filters(file_chooser, options);
    apply_default_path(file_chooser, options, saving);
    show_modal(dialog, parent, G_CALLBACK(chooser_answered),
               new Pending{std::move(done), multiple});
}

}  // namespace

void GtkDialogs::open(std::string_view window, const Json& options, DialogDone done) {
    GtkWindow* parent = find_(window);
    if (parent == nullptr) return done(nullptr);
    const bool folders = options.is_object() && flag_option(options, "directory");
    chooser(parent, options,
            folders ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN,
            std::move(done));
}

void GtkDialogs::save(std::string_view window, const Json& options, DialogDone done) {
    GtkWindow* parent = find_(window);
    if (parent == nullptr) return done(nullptr);
    chooser(parent, options, GTK_FILE_CHOOSER_ACTION_SAVE, std::move(done));
}

void GtkDialogs::ask(std::string_view window, const std::string& message, const Json& given,
                     DialogDone done) {
    GtkWindow* parent = find_(window);
    if (parent == nullptr) return done(false);
    const Json options = given.is_object() ? given : Json::object();
    // An absent or unknown kind shows as a question.
    const std::string kind = text_option(options, "kind").value_or("");
    const GtkMessageType type = kind == "warning" ? GTK_MESSAGE_WARNING
                                : kind == "error" ? GTK_MESSAGE_ERROR
                                : kind == "info"  ? GTK_MESSAGE_INFO
                                                  : GTK_MESSAGE_QUESTION;
    const std::optional<std::string> ok = text_option(options, "okLabel");
    const std::optional<std::string> cancel = text_option(options, "cancelLabel");
    // One custom label is enough to replace the stock pair; the other then falls back to _No or
    // _Yes. The response ids are those of the stock buttons, so the handler reads both forms
    // alike.
    const bool own_labels = ok || cancel;
    // The message is passed as an argument and not as the format, so a percent sign in it is shown
    // as it stands.
    GtkWidget* dialog = gtk_message_dialog_new(parent, GTK_DIALOG_DESTROY_WITH_PARENT, type,
                                               own_labels ? GTK_BUTTONS_NONE : GTK_BUTTONS_YES_NO,
                                               "%s", message.c_str());
    if (own_labels) {
        gtk_dialog_add_buttons(GTK_DIALOG(dialog), cancel.value_or("_No").c_str(), GTK_RESPONSE_NO,
                               ok.value_or("_Yes").c_str(), GTK_RESPONSE_YES, nullptr);
    }
    if (const auto title = text_option(options, "title")) {
        gtk_window_set_title(GTK_WINDOW(dialog), title->c_str());
    }
    show_modal(dialog, parent, G_CALLBACK(ask_answered), new Pending{std::move(done), false});
}

}  // namespace nex::shell
