// The one native entry for page commands: name matched exactly, arguments taken by key, the body
// run on the calling thread (synchronous) or on the runtime (asynchronous), one answer per request.
#pragma once

#include <functional>
#include <string>

#include "main/commands.h"
#include "main/runtime.h"
#include "shell/shell.h"

namespace nex {

/// Told the standard-error line of every body that faulted (the test host prints it).
using FaultListener = std::function<void(const std::string& line)>;

/// Takes the arguments of one request and runs the body, answering exactly once; an exception
/// of the body answers the command's failure value (or rejects) after a standard-error line,
/// which `on_fault` (when set) is told too.
void run_command(const Command& command, const CommandContext& context,
                 const shell::CommandRequest& request, const FaultListener& on_fault = {});

class Dispatcher {
public:
    /// The services and the runtime outlive every request the dispatcher handed on.
    Dispatcher(CommandServices services, Runtime& runtime, FaultListener on_fault = {})
        : services_(services), runtime_(runtime), on_fault_(std::move(on_fault)) {}

    /// Answers `request` exactly once: before returning for a synchronous command or an unknown
    /// name, later from the runtime for an asynchronous one.
    void dispatch(shell::CommandRequest request) const;

private:
    CommandServices services_;
    Runtime& runtime_;
    FaultListener on_fault_;
};

}  // namespace nex
