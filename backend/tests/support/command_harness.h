// Page commands sent through the real dispatcher, as the pages send them, with their answers.
#pragma once

#include <future>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "main/dispatch.h"
#include "support/fake_platform.h"
#include "support/headless_shell.h"
#include "support/temp_dir.h"

namespace nex::testing {

using Json = nlohmann::ordered_json;

struct CommandAnswer {
    bool ok;
    Json value;
};

/// One request in flight: every answer it got, and whether one came before dispatch returned.
struct SentCommand {
    std::shared_ptr<std::vector<CommandAnswer>> answers;
    std::shared_future<void> first_answer;
    bool answered_before_return;
    /// Waits (10 s at most) for the first answer.
    CommandAnswer wait() const;
};

/// A dispatcher over `state` with a headless shell and a runtime of its own.
class CommandHarness {
public:
    explicit CommandHarness(const AppState& state) : dispatcher_(state, shell_, runtime_) {}

    SentCommand send(const std::string& name, Json args = Json::object());
    /// The one answer of the command.
    CommandAnswer answer(const std::string& name, Json args = Json::object()) { return send(name, std::move(args)).wait(); }
    /// The value of a command that must resolve.
    Json value(const std::string& name, Json args = Json::object());

    HeadlessShell& shell() { return shell_; }
    Runtime& runtime() { return runtime_; }

private:
    HeadlessShell shell_;
    Runtime runtime_;
    Dispatcher dispatcher_;
};

/// A launcher in a temporary package: the fake platform names its executable (relative to the
/// package folder), its roots are built and published, and commands go through the dispatcher.
class PackageTest : public ::testing::Test {
protected:
    explicit PackageTest(const std::string& executable) {
        fake_.executable_path_value = dir_.text(executable);
        state_.roots = build_roots();
    }
    CommandAnswer answer(const std::string& name, Json args = Json::object()) {
        return commands_.answer(name, std::move(args));
    }
    Json value(const std::string& name, Json args = Json::object()) { return commands_.value(name, std::move(args)); }

    TempDir dir_;
    FakePlatform fake_;
    platform::ScopedPlatform scoped_{fake_};
    AppState state_;
    AppStatePublication published_{state_};
    CommandHarness commands_{state_};
};

}  // namespace nex::testing
