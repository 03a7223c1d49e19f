// nex-bridge: the launcher without a window, for page integration tests and benchmarks.
//   nex-bridge [--exe PATH] [launcher options]
//   nex-bridge --commands      prints the command table as one JSON array and exits
// Each standard-input line {"id": N, "cmd": NAME, "args": {...}} is dispatched as a page command;
// each answer is one standard-output line {"id": N, "ok": true, "value": V} or
// {"id": N, "ok": false, "error": TEXT}; each native event is a line {"event": NAME, "payload": P};
// a command body that faulted, though answered with its failure value, adds a line {"fault": TEXT}.
// A line holding "kind" is a message of the page interface, as the page posts it with the key
// "nex-bridge" ({"key", "instance", "id", "kind": "invoke" | "readDir" | "dialog.open" | ...});
// it goes through the page router the windows use and is answered with one line
// {"instance": I, "id": N, "ok": ..., "value" or "error": ...} (with "parts": N when the value is
// the first part of a long text), or not at all when the router drops it (another key, no
// instance..., a part of a long request but its last). Dialogs draw nothing and answer as
// cancelled: null, or false for a question. A line that is not JSON, or not a request, is refused
// with a line on standard error; a request nested deeper than the page channel allows is answered
// with an error without running. The launcher's own standard-output texts go to standard error, so
// standard output holds only protocol lines. End of input ends the process once every request is
// answered.
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "main/startup.h"
#include "platform/error_report.h"
#include "platform/platform.h"
#include "shell/bounded_json.h"
#include "shell/page_router.h"
#include "shell/resources.h"
#include "support/headless_shell.h"

namespace {

using nex::shell::Json;

// The bridge has no page to keep a secret from; the page interface under test is given this key.
constexpr char kPageKey[] = "nex-bridge";

// One answer line: `head` names the request, then the value or the error text.
Json answer_line(Json head, bool ok, Json value) {
    head["ok"] = ok;
    head[ok ? "value" : "error"] = std::move(value);
    return head;
}

// The real platform, except for the running executable's path.
class ExecutableOverride : public nex::platform::Platform {
public:
    ExecutableOverride(Platform& real, std::string exe) : real_(real), exe_(std::move(exe)) {}
    std::optional<std::string> executable_path() override { return exe_; }
    nex::platform::EnvLookup environment(const std::string& name) override {
        return real_.environment(name);
    }
    std::optional<std::string> account_name() override { return real_.account_name(); }
    std::optional<std::string> display_name() override { return real_.display_name(); }
    std::optional<std::string> dns_host_name() override { return real_.dns_host_name(); }
    std::optional<std::string> physical_dns_host_name() override {
        return real_.physical_dns_host_name();
    }
    std::optional<std::string> os_description() override { return real_.os_description(); }
    std::string os_family() override { return real_.os_family(); }
    std::optional<std::string> machine_architecture() override {
        return real_.machine_architecture();
    }
    std::vector<std::string> preferred_languages() override { return real_.preferred_languages(); }
    nex::platform::SpawnResult spawn(const std::string& program,
                                     const std::vector<std::string>& args,
                                     const nex::platform::SpawnOptions& options) override {
        return real_.spawn(program, args, options);
    }
    std::string system_program(std::string_view name) override {
        return real_.system_program(name);
    }
    std::optional<std::string> open_with_default_handler(const std::string& link) override {
        return real_.open_with_default_handler(link);
    }
    std::optional<std::string> network_drive_listing() override {
        return real_.network_drive_listing();
    }
    std::vector<std::string> network_mount_points() override {
        return real_.network_mount_points();
    }

private:
    Platform& real_;
    std::string exe_;
};

// The start of a refused line, enough to find it in the input without copying a huge one out.
std::string excerpt(const std::string& line) {
    constexpr std::size_t kShown = 120;
    if (line.size() <= kShown) return line;
    return line.substr(0, kShown) + "... (" + std::to_string(line.size()) + " bytes)";
}

// Protocol lines from any thread, each whole. A line given while another thread writes is written
// by that thread right after its own, so a burst of answers from the pool takes a few writes rather
// than a write each, one thread after another.
class Output {
public:
    Output() : file_(fdopen(dup(STDOUT_FILENO), "w")) {}
    void line(const Json& value) {
        std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
        std::unique_lock lock(mutex_);
        pending_.push_back(std::move(text));
        if (writing_) return;
        writing_ = true;
        while (!pending_.empty()) {
            std::vector<std::string> lines;
            lines.swap(pending_);
            lock.unlock();
            for (const std::string& line : lines) std::fwrite(line.data(), 1, line.size(), file_);
            std::fflush(file_);
            lock.lock();
        }
        writing_ = false;
        written_.notify_all();
    }
    /// Waits until every line given has been written.
    void drain() {
        std::unique_lock lock(mutex_);
        written_.wait(lock, [this] { return !writing_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable written_;
    std::vector<std::string> pending_;
    bool writing_ = false;
    std::FILE* file_;
};

// The bridge's main thread: requests and posted work, in arrival order.
class MainLoop {
public:
    void push(std::function<void()> work) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(work));
        }
        wake_.notify_one();
    }
    /// Waits while kMaxOutstanding requests are unanswered, so a flood of input holds a bounded
    /// number of requests in memory however long the stream.
    void started() {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [this] { return outstanding_ < kMaxOutstanding; });
        ++outstanding_;
    }
    void answered() {
        {
            std::lock_guard lock(mutex_);
            --outstanding_;
        }
        room_.notify_one();
        wake_.notify_one();
    }
    void input_ended() {
        {
            std::lock_guard lock(mutex_);
            input_open_ = false;
        }
        wake_.notify_one();
    }
    void run(nex::testing::HeadlessShell& shell) {
        for (;;) {
            std::function<void()> work;
            {
                std::unique_lock lock(mutex_);
                wake_.wait_for(lock, std::chrono::milliseconds(20),
                               [this] { return !queue_.empty() || done(); });
                if (queue_.empty() && done()) return;
                if (!queue_.empty()) {
                    work = std::move(queue_.front());
                    queue_.pop_front();
                }
            }
            if (work) work();
            shell.run_posted();
        }
    }

private:
    static constexpr int kMaxOutstanding = 4096;
    bool done() const { return !input_open_ && outstanding_ == 0; }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable room_;
    std::deque<std::function<void()>> queue_;
    int outstanding_ = 0;
    bool input_open_ = true;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args;
    std::optional<std::string> exe;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--commands") {
            const std::string table = nex::command_table_json().dump() + "\n";
            std::fwrite(table.data(), 1, table.size(), stdout);
            std::fflush(stdout);
            return 0;
        }
        if (arg == "--exe" && i + 1 < argc) {
            exe = argv[++i];
        } else {
            args.push_back(std::move(arg));
        }
    }
    Output output;
    std::ios::sync_with_stdio(false);    // lines of many megabytes are read in blocks
    std::cout.rdbuf(std::cerr.rdbuf());  // the launcher's own texts stay off the protocol stream
    // Reading a request would otherwise flush std::cout from the reader thread, beside the
    // launcher's own locked writes to it.
    std::cin.tie(nullptr);

    std::optional<ExecutableOverride> override_platform;
    if (exe) override_platform.emplace(nex::platform::current(), *exe);
    nex::platform::Platform& os = override_platform ? *override_platform : nex::platform::current();

    MainLoop loop;
    // Made once the reader runs, so that the input is read while the launcher starts: the main
    // loop hands requests on only when both are ready.
    std::optional<nex::Launcher> launcher;
    std::optional<nex::shell::PageRouter> router;
    const std::string page_address = nex::shell::stored_uri("index.html");
    std::thread reader([&] {
        std::string text;
        while (std::getline(std::cin, text)) {
            if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
            nex::shell::BoundedJson parsed = nex::shell::parse_bounded(text);
            Json& request = parsed.value;
            if (request.is_object() && request.contains("kind")) {
                loop.started();
                loop.push([&, text = std::move(text)] {
                    if (!router->route(nex::shell::kMainWindow, page_address, text))
                        loop.answered();
                });
                continue;
            }
            if (request.is_discarded() || !request.is_object() || !request.contains("cmd") ||
                !request["cmd"].is_string()) {
                nex::report_error("nex-bridge: not a request: " + excerpt(text));
                continue;
            }
            Json id = request.value("id", Json());
            if (parsed.too_deep) {
                output.line(answer_line(Json{{"id", id}}, false, nex::shell::too_deep_text()));
                continue;
            }
            loop.started();
            nex::shell::Responder responder([&output, &loop, id](bool ok, Json value) {
                output.line(answer_line(Json{{"id", id}}, ok, std::move(value)));
                loop.answered();
            });
            nex::shell::CommandRequest command{
                request["cmd"].get<std::string>(),
                nex::shell::take_member(request, "args", Json::object()),
                std::string(nex::shell::kMainWindow), std::move(responder)};
            loop.push([&launcher, command = std::move(command)]() mutable {
                launcher->dispatch(std::move(command));
            });
        }
        loop.input_ended();
    });

    nex::testing::HeadlessShell shell;
    shell.set_event_sink([&](const std::string&, const std::string& event, const Json& payload) {
        output.line(Json{{"event", event}, {"payload", payload}});
    });
    launcher.emplace(args, os, [&output](const std::string& line) {
        output.line(Json{{"fault", line}});
    });
    launcher->setup(shell);
    router.emplace(
        kPageKey,
        [&launcher](nex::shell::CommandRequest request) { launcher->dispatch(std::move(request)); },
        shell, shell);
    shell.set_answer_sink([&](const std::string&, const nex::shell::PageAnswer& answer) {
        Json head{{"instance", answer.instance}, {"id", answer.id}};
        if (answer.parts > 1) head["parts"] = answer.parts;
        output.line(answer_line(std::move(head), answer.ok, answer.value));
        loop.answered();
    });
    loop.run(shell);
    reader.join();
    output.drain();
    std::cout.flush();
    std::fflush(nullptr);
    std::_Exit(0);
}
