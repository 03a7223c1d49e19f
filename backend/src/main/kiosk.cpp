/*
 * Reads the kiosk flag from the command line and moves a window in and out of kiosk mode. The mode
 * is not stored here: is_kiosk and toggle_kiosk ask the shell whether the window is full screen,
 * so a window made full screen in another way counts as kiosk too.
 */
#include "main/kiosk.h"

#include <CLI/CLI.hpp>

#include "platform/error_report.h"
#include "utils/version.h"

namespace nex {

bool parse_kiosk_flag(const std::vector<std::string>& args) {
    // A value given to the flag is an error, not another way of saying it.
    for (const auto& arg : args) {
        // Starting at position 0, rfind tests only the beginning of the argument, so
        // "--kiosk=true" turns the mode off.
        if (arg.rfind("--kiosk=", 0) == 0) return false;
    }
    CLI::App app{"Use 'kiosk' to enable fullscreen forced version", "NEX_Brenmar"};
    auto* kiosk = app.add_flag("-k,--kiosk")
                      ->multi_option_policy(CLI::MultiOptionPolicy::Throw)
                      ->disable_flag_override();
    app.set_version_flag("-V,--version", std::string(kVersion));
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
    try {
        app.parse(reversed);
    } catch (const CLI::Error&) {
        return false;
    }
    // No flag gives 0 and so false; "-k --kiosk" is false as well, whether the parser refuses it
    // or counts 2.
    return kiosk->count() == 1;
}

void set_kiosk(shell::Shell& shell, std::string_view window, bool on) {
    shell.set_fullscreen(window, on);
    shell.set_resizable(window, !on);
    shell.set_minimizable(window, !on);
    shell.set_closable(window, !on);
}

namespace {
// The empty optional keeps "cannot tell" apart from "not full screen": is_kiosk treats both as
// false, but toggle_kiosk must not switch on a guess.
std::optional<bool> fullscreen_state(shell::Shell& shell, std::string_view window) {
    auto answer = shell.is_fullscreen(window);
    if (!answer.value)
        report_error("Could not determine window fullscreen status : " + answer.error);
    return answer.value;
}
}  // namespace

bool is_kiosk(shell::Shell& shell, std::string_view window) {
    return fullscreen_state(shell, window).value_or(false);
}

bool toggle_kiosk(shell::Shell& shell) {
    if (!shell.window_exists(shell::kMainWindow)) {
        report_error("Could not retrieve main window");
        return false;
    }
    auto full = fullscreen_state(shell, shell::kMainWindow);
    if (!full) return false;
    // The value returned below is the state asked for; the window is not queried again.
    set_kiosk(shell, shell::kMainWindow, !*full);
    return !*full;
}

}  // namespace nex
