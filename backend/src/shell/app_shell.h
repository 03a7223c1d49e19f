// The program's way into the window shell: the windows to build, the handler of page commands and
// the setup hook. The GTK implementation is shell_gtk.cpp.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/shell.h"

namespace nex::shell {

struct WindowConfig {
    std::string label;
    std::string page;                  ///< Stored page, relative to the stored folder.
    std::optional<std::string> title;  ///< None: the toolkit's default title.
    int width;                         ///< Inner size, logical pixels.
    int height;
    bool visible;
    bool decorated;
    bool drop_files_to_shell;  ///< Files dropped on the window stop at the shell (not the page).
};

struct AppConfig {
    std::vector<WindowConfig> windows;          ///< Built in this order.
    std::string icon = "icons/logo/kiosk.ico";  ///< Stored ICO; its 256×256 picture is used.
};

/// Builds the windows in the given order (each loads its stored page at once, hidden or not),
/// calls `setup(shell)` on the main thread before the event loop, then runs the loop until the
/// last open window was closed. Page commands go to `handler` on the main thread. Returns absent
/// on a normal end, or the error text when building failed (no display, no page interface...).
/// The `Shell` stays valid for the rest of the process; once the loop has ended every request
/// fails and posted work is dropped.
std::optional<std::string> run(const AppConfig& config, CommandHandler handler,
                               std::function<void(Shell&)> setup);

}  // namespace nex::shell
