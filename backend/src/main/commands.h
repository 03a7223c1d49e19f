// The command table: the 39 commands the pages may send, with their argument keys and kinds,
// how they run, and their bodies.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "main/arguments.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "state/executable_cache.h"
#include "state/states.h"

namespace nex {

/// What the program lends to every command; owned by the program (or a test) and alive while
/// commands run.
struct CommandServices {
    const AppState& state;         ///< The application state: roots, executable folder, log file.
    shell::Shell& shell;           ///< The application handle: windows and events.
    platform::Platform& platform;  ///< The operating system's facts and processes.
    ExecutableCache& executables;  ///< The local cache of executables on network drives.
};

/// What a body receives besides its arguments: the services and the calling window.
struct CommandContext : CommandServices {
    std::string window;  ///< Label of the calling window.
    /// When the request was taken (the dispatcher makes the context then): an answer that may
    /// share a read with others takes one begun later.
    std::chrono::steady_clock::time_point arrived = std::chrono::steady_clock::now();
};

/// Sync: on the event-loop thread. Async: a task on the pool. Launch: asynchronous too, on a thread
/// of its own, since its body waits for a started program and must never hold the pool.
enum class Runs { Sync, Async, Launch };

/// Thrown by a body whose failure rejects the page's promise with its own text (read_file).
struct CommandRejection {
    std::string text;
};

using Body = Json (*)(const CommandContext&, const Args&);

struct Command {
    std::string_view name;
    std::vector<ArgSpec> args;
    Runs runs;
    Body body;
    std::optional<Json> failure;  ///< Answered when the body throws; absent: reject instead.
};

/// Every command, in a fixed order.
const std::vector<Command>& command_table();
/// The table as one JSON array in table order: {"name", "runs" ("sync" or "async"), "args" (each
/// {"key", "kind"})} per command.
Json command_table_json();
/// The command named exactly `name`, or nullptr.
const Command* find_command(std::string_view name);

}  // namespace nex
