// Page commands sent through the real dispatcher, as the pages send them, with their answers.
#pragma once

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "main/dispatch.h"
#include "main/page_reports.h"
#include "state/roots.h"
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

/// Commands through the real dispatcher over a state, a fake platform, a headless shell and a
/// runtime, all owned here so that no fixture depends on the order of its members.
class CommandHarness {
public:
    explicit CommandHarness(AppState state = {}) : state_(std::move(state)) {}

    SentCommand send(const std::string& name, Json args = Json::object());
    /// The one answer of the command.
    CommandAnswer answer(const std::string& name, Json args = Json::object()) {
        return send(name, std::move(args)).wait();
    }
    /// The value of a command that must resolve.
    Json value(const std::string& name, Json args = Json::object());

    /// The standard-error line of every body that faulted so far.
    std::vector<std::string> faults() const;
    FakePlatform& platform() { return platform_; }
    /// Replace it only while no command runs.
    AppState& state() { return state_; }
    HeadlessShell& shell() { return shell_; }
    ExecutableCache& executables() { return executables_; }
    Runtime& runtime() { return runtime_; }

private:
    mutable std::mutex faults_mutex_;
    std::vector<std::string> faults_;
    FakePlatform platform_;
    AppState state_;
    HeadlessShell shell_;
    PageReports reports_{shell_};
    ExecutableCache executables_{state_, platform_, reports_};
    Runtime runtime_;  ///< Last: it finishes its tasks before anything they use goes.
};

/// A launcher in a temporary package: the fake platform names its executable (relative to the
/// package folder), the state holds its folder and roots, and commands go through the dispatcher.
class PackageTest : public ::testing::Test {
protected:
    explicit PackageTest(const std::string& executable) {
        fake().executable_path_value = dir_.text(executable);
        commands_.state() = app_state_in(get_exec_dir(fake()));
    }
    CommandAnswer answer(const std::string& name, Json args = Json::object()) {
        return commands_.answer(name, std::move(args));
    }
    Json value(const std::string& name, Json args = Json::object()) {
        return commands_.value(name, std::move(args));
    }
    FakePlatform& fake() { return commands_.platform(); }
    const AppState& state() { return commands_.state(); }

    TempDir dir_;
    CommandHarness commands_;
};

}  // namespace nex::testing
