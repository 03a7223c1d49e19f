// The launcher's spine: the application state, the setup hook and the start-up task that take the
// program from the splash window to the main window, and the dispatch of page commands.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "main/app_handle.h"
#include "main/dispatch.h"
#include "main/page_reports.h"
#include "main/runtime.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "state/states.h"

namespace nex {

/// AppState::new: the log file (rotation first), the hosted applications, the executable folder
/// and its roots.
AppState new_app_state(platform::Platform& os);

/// What the start-up task needs: the shell, the state, the platform, whether each window was found.
struct StartupInputs {
    shell::Shell& shell;
    const AppState& state;
    platform::Platform& platform;
    bool has_main;
    bool has_splash;
};

/// APP_HANDLE and its publication, alive together for the run.
struct PublishedHandle {
    explicit PublishedHandle(AppHandle value) : handle(value), publication(handle) {}
    AppHandle handle;
    AppHandlePublication publication;
};

/// The start-up task: publishes APP_HANDLE into `published`, writes the environment block, closes
/// the splash window and shows the main window.
void run_startup_task(const StartupInputs& inputs, std::optional<PublishedHandle>& published);

class Launcher {
public:
    /// Builds the application state; `args` is the command line without the program. `os`
    /// outlives the launcher; `on_fault` is told every fault of a command body.
    Launcher(std::vector<std::string> args, platform::Platform& os, FaultListener on_fault = {});
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    /// The setup hook, on the main thread before the event loop: the splash window,
    /// kiosk mode applied to the main window before any page command can be answered, then the
    /// start-up task on the runtime.
    void setup(shell::Shell& shell);

    /// Hands a page command to the dispatcher; refused before the setup hook ran.
    void dispatch(shell::CommandRequest request);

private:
    platform::Platform& platform_;
    AppState state_;
    bool kiosk_;
    FaultListener on_fault_;
    std::optional<PageReports> reports_;
    std::optional<ExecutableCache> executables_;
    std::optional<Dispatcher> dispatcher_;
    std::optional<PublishedHandle> handle_;
    Runtime runtime_;  ///< Last: it finishes its tasks before anything they use goes.
};

}  // namespace nex
