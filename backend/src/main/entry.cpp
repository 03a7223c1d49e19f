// The program entry: the application state, the two windows, the setup hook and the dispatcher,
// then the shell's event loop until the last window closes.
#include <cstdio>
#include <cstdlib>

#include "main/startup.h"
#include "platform/error_report.h"
#include "platform/platform.h"
#include "shell/app_shell.h"

namespace {

nex::shell::AppConfig launcher_windows() {
    nex::shell::AppConfig config;
    config.windows = {
        {.label = "main",
         .page = "index.html",
         .title = "NEX Brenmar",
         .width = 800,
         .height = 600,
         .visible = false,
         .decorated = true,
         .drop_files_to_shell = false},
        {.label = "splashscreen",
         .page = "./splash.html",
         .title = std::nullopt,
         .width = 500,
         .height = 250,
         .visible = true,
         .decorated = false,
         .drop_files_to_shell = true},
    };
    return config;
}

}  // namespace

int main(int argc, char** argv) {
    nex::platform::return_large_blocks_when_freed();
    nex::Launcher launcher(std::vector<std::string>(argv + 1, argv + argc),
                           nex::platform::current());
    auto failure = nex::shell::run(
        launcher_windows(),
        [&](nex::shell::CommandRequest request) { launcher.dispatch(std::move(request)); },
        [&](nex::shell::Shell& shell) { launcher.setup(shell); });
    if (failure) nex::report_error("Error while generating handler : " + *failure);
    // The process simply ends with its last window: no clean-up step, and tasks still running
    // (a started program being waited for) must not hold it.
    std::fflush(nullptr);
    std::_Exit(failure ? EXIT_FAILURE : EXIT_SUCCESS);
}
