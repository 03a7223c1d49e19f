#include "main/dispatch.h"

#include <exception>
#include <iostream>

namespace nex {
namespace {

// A fault in a body must not end the process or leave the page waiting.
void answer_fault(const Command& command, const shell::CommandRequest& request, const std::string& what) {
    const std::string text = "command " + std::string(command.name) + " failed : " + what;
    std::cerr << text << '\n';
    if (command.failure) {
        request.responder.resolve(*command.failure);
    } else {
        request.responder.reject(text);
    }
}

}  // namespace

void run_command(const Command& command, const CommandContext& context, const shell::CommandRequest& request) {
    auto read = read_args(command.name, command.args, request.args, context.state);
    if (!read.args) {
        request.responder.reject(read.rejection);
        return;
    }
    if (!command.body) {
        request.responder.reject("command " + std::string(command.name) + " is not available yet");
        return;
    }
    try {
        request.responder.resolve(command.body(context, *read.args));
    } catch (const CommandRejection& rejection) {
        request.responder.reject(rejection.text);
    } catch (const std::exception& error) {
        answer_fault(command, request, error.what());
    } catch (...) {
        answer_fault(command, request, "unknown error");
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
        run_command(*command, context, request);
        return;
    }
    auto task = [command, context = std::move(context), request = std::move(request)] {
        run_command(*command, context, request);
    };
    if (command->runs == Runs::Launch) {
        Runtime::spawn_dedicated(std::move(task));
    } else {
        runtime_.spawn(std::move(task));
    }
}

}  // namespace nex
