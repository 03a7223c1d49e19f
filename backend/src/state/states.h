// The application state: created once before any window, never changed afterwards, read without a
// lock from every thread.
#pragma once

#include <optional>
#include <vector>

#include "state/records.h"
#include "state/roots.h"
#include "utils/log_file.h"

namespace nex {

struct AppState {
    std::optional<LogFile> log_file;  ///< Absent when this run has no log file.
    std::vector<Application> applications;
    std::vector<Root> roots;
};

/// The state that native code reaches without a handle (root lookups). An `AppState` that the
/// program builds publishes itself here for its whole life.
const AppState* published_app_state();

/// Publishes `state` until the returned guard is destroyed (the program keeps it for the run).
class AppStatePublication {
public:
    explicit AppStatePublication(const AppState& state);
    ~AppStatePublication();
    AppStatePublication(const AppStatePublication&) = delete;
    AppStatePublication& operator=(const AppStatePublication&) = delete;

private:
    const AppState* state_;
};

}  // namespace nex
