// The one native entry for page commands: name matched exactly, arguments taken by key, the body
// run on the calling thread (synchronous) or on the runtime (asynchronous), one answer per request.
#pragma once

#include "main/commands.h"
#include "main/runtime.h"
#include "shell/shell.h"

namespace nex {

/// Takes the arguments of one request and runs the body, answering exactly once; an exception
/// of the body answers the command's failure value (or rejects) after a standard-error line.
void run_command(const Command& command, const CommandContext& context, const shell::CommandRequest& request);

class Dispatcher {
public:
    /// The services and the runtime outlive every request the dispatcher handed on.
    Dispatcher(CommandServices services, Runtime& runtime) : services_(services), runtime_(runtime) {}

    /// Answers `request` exactly once: before returning for a synchronous command or an unknown
    /// name, later from the runtime for an asynchronous one.
    void dispatch(shell::CommandRequest request) const;

private:
    CommandServices services_;
    Runtime& runtime_;
};

}  // namespace nex
