// The application state: created once before any window, never changed afterwards, read without a
// lock from every thread.
#pragma once

#include <optional>
#include <vector>

#include "state/records.h"
#include "state/roots.h"
#include "utils/log_file.h"
#include "utils/publication.h"

namespace nex {

struct AppState {
    std::optional<LogFile> log_file;  ///< Absent when this run has no log file.
    std::vector<Application> applications;
    std::vector<Root> roots;
};

/// Every `AppState` the program builds is published for its whole life, so native code reaches the
/// roots without a handle (placeholders resolve from the first command).
using AppStatePublication = Publication<AppState>;
inline const AppState* published_app_state() { return AppStatePublication::current(); }

}  // namespace nex
