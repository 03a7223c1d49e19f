// Opening a project: the hosted application's executable started on the project folder with the
// arguments of its type, after the libraries files were copied into Ostrel's configuration
// folder, and the program's output as the answer once it ended.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "state/executable_cache.h"
#include "state/records.h"

namespace nex {

/// "-p" and the project; for Korvel and Korvel Manager then "-n" when `create`, "-cw" when
/// `show_startup`; for Ostrel "-c" and `ostrel_config` when there is one.
std::vector<std::string> launch_arguments(AppTypes app, std::string project, bool create,
                                          bool show_startup,
                                          const std::optional<std::string>& ostrel_config);

/// Brings the libraries files into Ostrel's configuration folder: a missing folder becomes a copy
/// of the whole libraries tree, which appears complete or not at all; into an existing one (also
/// one that another launch made meanwhile) only the regular files at the top of the libraries
/// folder are copied, over files of the same name. Failures are skipped.
void copy_folder_content(std::string_view libraries, std::string_view config);

/// ["a", "b"]: each item in double quotes, backslashes, quotes and control characters escaped.
std::string list_debug_form(const std::vector<std::string>& items);

/// Starts `program` with `args` (each its own argument, never through a shell), an empty input
/// and both outputs captured, and waits for its end. The answer: its standard output, or
/// "Failed to execute process : <reason>" (also on standard error) when it could not be started,
/// or "Could not resolve output : <where>" when the output is not UTF-8.
std::string run_executable(platform::Platform& os, const std::string& program,
                           const std::vector<std::string>& args);

/// The body of `open_project`: the project path resolved then trimmed, the executable prepared by
/// the cache, the arguments (and Ostrel's libraries copy), one line on standard output, then
/// run_executable. Blocks until the program ended.
std::string open_project(const AppState& state, platform::Platform& os, ExecutableCache& cache,
                         std::string_view project_path, const Executable& exec, bool show_startup,
                         bool create);

}  // namespace nex
