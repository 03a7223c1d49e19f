// Kiosk mode: the main window full screen, not resizable, minimizable or closable.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/shell.h"

namespace nex {

/// Whether the command line asks for kiosk mode. A parse error, the help or the version option
/// all mean off; nothing is printed.
bool parse_kiosk_flag(const std::vector<std::string>& args);

/// Sends the four window requests in order, each after the previous one returned; failures ignored.
void set_kiosk(shell::Shell& shell, std::string_view window, bool on);

/// Whether `window` is full screen; false (and a standard-error line) when the question fails.
bool is_kiosk(shell::Shell& shell, std::string_view window);

/// Switches the main window's kiosk mode; the new state, or false when it cannot be switched.
bool toggle_kiosk(shell::Shell& shell);

}  // namespace nex
