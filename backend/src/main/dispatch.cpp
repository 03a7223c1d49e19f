/*
 * Looks up the command a request names, reads its arguments and runs its body.
 * Dispatcher::dispatch only chooses the thread; run_command then does the rest on it, so an
 * asynchronous command has its arguments read, and refused if wrong, off the calling thread too. A
 * body answers by its return value or by throwing.
 */
#include "main/dispatch.h"

#include <exception>

#include "platform/error_report.h"

namespace nex {
namespace {

// A fault in a body must not end the process or leave the page waiting.
void answer_fault(const Command& command, const shell::CommandRequest& request,
                  const std::string& what, const FaultListener& on_fault) {
    const std::string text = "command " + std::string(command.name) + " failed : " + what;
    report_error(text);
    if (on_fault) on_fault(text);
    // With a failure value the promise resolves, and the page does not see the text; without one
    // it is rejected with that text.
    if (command.failure) {
        request.responder.resolve(*command.failure);
    } else {
        request.responder.reject(text);
    }
}

}  // namespace

void run_command(const Command& command, const CommandContext& context,
                 const shell::CommandRequest& request, const FaultListener& on_fault) {
    auto read = read_args(command.name, command.args, request.args, context.state);
    if (!read.args) {
        request.responder.reject(read.rejection);
        return;
    }
    try {
        request.responder.resolve(command.body(context, *read.args));
    } catch (const CommandRejection& rejection) {
        // CommandRejection does not derive from std::exception, so without this clause it would
        // end in the last one and be reported as "unknown error".
        request.responder.reject(rejection.text);
    } catch (const std::exception& error) {
        answer_fault(command, request, error.what(), on_fault);
    } catch (...) {
        answer_fault(command, request, "unknown error", on_fault);
    }
}

void Dispatcher::dispatch(shell::CommandRequest request) const {
    const Command* command = find_command(request.name);
    if (!command) {
        request.responder.reject("command " + request.name + " not found");
        return;
    }
    CommandContext context{services_, request.window};
    if (command->runs == Runs::Sync) {
        run_command(*command, context, request, on_fault_);
        return;
    }
    // The task holds its own context, request and listener, because dispatch may return before it
    // runs. The services inside the context are still references.
    auto task = [command, context = std::move(context), request = std::move(request),
                 on_fault = on_fault_] { run_command(*command, context, request, on_fault); };
    if (command->runs == Runs::Launch) {
        Runtime::spawn_dedicated(std::move(task));
    } else {
        runtime_.spawn(std::move(task));
    }
}

}  // namespace nex
