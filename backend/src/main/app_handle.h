// APP_HANDLE: how native code reaches the windows and the application state once start-up has
// published it. Until then native log messages are dropped.
#pragma once

#include "shell/shell.h"
#include "state/states.h"
#include "utils/publication.h"

namespace nex {

struct AppHandle {
    shell::Shell& shell;
    const AppState& state;
};

using AppHandlePublication = Publication<AppHandle>;
/// The published handle, or nullptr before the start-up task published it.
inline const AppHandle* app_handle() {
    return AppHandlePublication::current();
}

}  // namespace nex
