// The argument reading of every command on any JSON value: the first byte picks the command, the
// rest is the arguments' JSON text. The request is answered exactly once, and the arguments it
// lets through are the kinds the table promises (a body reading them by its kinds never faults).
// The table's bodies are not run: they would act on the disk and start programs.
#include <cstdlib>
#include <string_view>

#include "main/dispatch.h"
#include "support/command_harness.h"

namespace {

using nex::ArgKind;

const nex::Command* current = nullptr;

void read_one(const nex::Args& args, const nex::ArgSpec& argument) {
    switch (argument.kind) {
        case ArgKind::Text:
        case ArgKind::StoredPath:
            (void)args.text(argument.key);
            return;
        case ArgKind::OptionalText:
            (void)args.optional_text(argument.key);
            return;
        case ArgKind::Flag:
        case ArgKind::OptionalFlag:
            (void)args.flag(argument.key);
            return;
        case ArgKind::TextList:
        case ArgKind::StoredPathList:
            (void)args.texts(argument.key);
            return;
        case ArgKind::AppType:
            (void)args.app_type(argument.key);
            return;
        case ArgKind::OptionalAppType:
            (void)args.optional_app_type(argument.key);
            return;
        case ArgKind::Executable:
            (void)args.executable(argument.key);
            return;
        case ArgKind::Message:
            (void)args.message(argument.key);
            return;
    }
}

nex::Json read_every_argument(const nex::CommandContext&, const nex::Args& args) {
    for (const nex::ArgSpec& argument : current->args) read_one(args, argument);
    return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static nex::testing::CommandHarness harness(nex::app_state_in("/opt/nex"));
    if (size == 0) return 0;
    const auto& table = nex::command_table();
    nex::Command command = table[data[0] % table.size()];
    command.body = read_every_argument;
    current = &command;

    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    nex::Json args = nex::Json::parse(text, nullptr, false);
    if (args.is_discarded()) return 0;

    int answers = 0;
    bool faulted = false;
    const nex::shell::Responder responder([&](bool, nex::Json) { ++answers; });
    const nex::CommandContext context{
        {harness.state(), harness.shell(), harness.platform(), harness.executables()},
        std::string(nex::shell::kMainWindow)};
    nex::run_command(command, context,
                     {std::string(command.name), std::move(args), context.window, responder},
                     [&](const std::string&) { faulted = true; });
    if (answers != 1 || faulted) std::abort();
    return 0;
}
