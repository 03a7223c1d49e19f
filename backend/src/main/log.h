// The log file of a run: folder and rotation, line format, the environment block, and the one
// native way to log (`backend_log`), which can also forward a message to the pages.
#pragma once

#include <optional>
#include <string>

#include "platform/platform.h"
#include "state/records.h"
#include "utils/log_file.h"

namespace nex {

struct AppHandle;
struct AppState;

/// Opens this run's log file under APPDATA, after deleting all but the last 20 entries of the
/// log folder. Absent (with a standard-error line) when there is none.
std::optional<LogFile> open_log_file(platform::Platform& os);

/// "%Y-%m-%d %H:%M:%S [LEVEL] - content", local time now, without the line feed.
std::string format_log_line(const Message& message);

/// Writes one line; a failure goes to standard error and the line is lost.
void write_log_line(const LogFile& file, const std::string& line);

/// Emits `display_backend_log` to the main window's pages first, then writes the line. Dropped
/// entirely until APP_HANDLE is published.
void backend_log(const Message& message, bool write_to_file, bool emit_to_page);

/// The environment block: version, executable folder, user, computer, system, architecture.
void write_environment_info(const AppHandle& handle, platform::Platform& os);

/// The body of `save_console_log`.
void save_console_log(const AppState& state, const Message& message);

}  // namespace nex
