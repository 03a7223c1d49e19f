// The application state: created once before any window, never changed afterwards, read without a
// lock from every thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "state/records.h"
#include "state/roots.h"
#include "utils/log_file.h"

namespace nex {

struct AppState {
    std::optional<LogFile> log_file;  ///< Absent when this run has no log file.
    std::vector<Application> applications;
    std::optional<std::string> exec_folder;  ///< EXEC_PATH; absent when the system cannot name it.
    std::vector<Root> roots;                 ///< Built from `exec_folder`; none without it.
};

/// The state of a launcher whose executable folder is `exec_folder`: the hosted applications and
/// the roots of that folder, no log file.
AppState app_state_in(std::optional<std::string> exec_folder);

}  // namespace nex
