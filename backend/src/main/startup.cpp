/*
 * Builds the application state and takes the program from the splash window to the main window.
 * The constructor opens the log and reads the kiosk flag; setup prepares the windows, fills the
 * optional members and queues the start-up task, which publishes the handle and swaps the windows
 * on a pool thread. In setup the order matters: the cache is built from reports_, and the
 * dispatcher from the cache. Until the dispatcher exists, commands are rejected.
 */
#include "main/startup.h"

#include <utility>

#include "main/kiosk.h"
#include "main/log.h"
#include "platform/standard_output.h"
#include "state/roots.h"

namespace nex {
namespace {
// Goes to the file only, and is lost unless the handle has been published.
void log_error(const std::string& text) {
    backend_log(Message{LogType::ERROR, text}, true, false);
}
}  // namespace

AppState new_app_state(platform::Platform& os) {
    std::optional<LogFile> log_file = open_log_file(os);
    AppState state = app_state_in(get_exec_dir(os));
    state.log_file = std::move(log_file);
    return state;
}

void run_startup_task(const StartupInputs& inputs, std::optional<PublishedHandle>& published) {
    print_line("Initializing...");
    // Comes before any log_error, since backend_log drops messages while there is no handle.
    const AppHandle& handle = published.emplace(AppHandle{inputs.shell, inputs.state}).handle;
    if (!inputs.has_main) {
        log_error("Could not show main window");
        // Leaves before the splash window is closed, so that window stays if there is one.
        return;
    }
    write_environment_info(handle, inputs.platform);
    print_line("Done initializing.");
    if (!inputs.has_splash) {
        log_error("Could not close splashscreen");
    } else {
        inputs.shell.close_window(shell::kSplashWindow);
    }
    if (!inputs.shell.show_window(shell::kMainWindow).ok) log_error("Could not show main window");
}

Launcher::Launcher(std::vector<std::string> args, platform::Platform& os, FaultListener on_fault)
    : platform_(os),
      state_(new_app_state(os)),
      kiosk_(parse_kiosk_flag(args)),
      on_fault_(std::move(on_fault)) {}

void Launcher::setup(shell::Shell& shell) {
    const bool has_splash = shell.window_exists(shell::kSplashWindow);
    if (has_splash) shell.show_window(shell::kSplashWindow);
    const bool has_main = shell.window_exists(shell::kMainWindow);
    if (has_main) set_kiosk(shell, shell::kMainWindow, kiosk_);
    reports_.emplace(shell);
    executables_.emplace(state_, platform_, *reports_);
    dispatcher_.emplace(CommandServices{state_, shell, platform_, *executables_}, runtime_,
                        on_fault_);
    // The two window checks are copied into the task, but shell is held by reference and must live
    // until the task ends.
    runtime_.spawn([this, &shell, has_main, has_splash] {
        run_startup_task(StartupInputs{shell, state_, platform_, has_main, has_splash}, handle_);
    });
}

void Launcher::dispatch(shell::CommandRequest request) {
    if (!dispatcher_) {
        request.responder.reject("command " + request.name + " arrived before start-up");
        return;
    }
    dispatcher_->dispatch(std::move(request));
}

}  // namespace nex
