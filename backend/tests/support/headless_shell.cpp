/*
 * Stands in for the windowing shell with a table of window states and a log of requests, drawing
 * nothing. Window requests, events and dialogs pass through record(), which logs them and decides
 * whether they fail; only then does a state change or an event go out. One mutex guards all of
 * this, and it is released before sinks, posted work or dialog callbacks run, so these may call
 * the shell again. Posted work waits until someone calls run_posted().
 */
#include "support/headless_shell.h"

namespace nex::testing {

HeadlessShell::HeadlessShell() {
    windows_["main"] = WindowState{};
    windows_["splashscreen"] = WindowState{.visible = true};
}

void HeadlessShell::remove_window(const std::string& label) {
    std::lock_guard lock(mutex_);
    windows_.erase(label);
}

void HeadlessShell::fail(const std::string& request) {
    std::lock_guard lock(mutex_);
    // The name must match the one given to record(), such as "show_window" or "dialog.open"; it
    // keeps failing from then on, as nothing removes it.
    failing_.insert(request);
}

void HeadlessShell::set_event_sink(EventSink sink) {
    std::lock_guard lock(mutex_);
    sink_ = std::move(sink);
}

void HeadlessShell::set_answer_sink(AnswerSink sink) {
    std::lock_guard lock(mutex_);
    answer_sink_ = std::move(sink);
}

void HeadlessShell::answer_dialogs(const std::string& kind, shell::Json answer) {
    std::lock_guard lock(mutex_);
    dialog_answers_[kind] = std::move(answer);
}

std::vector<std::string> HeadlessShell::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

HeadlessShell::WindowState HeadlessShell::window(const std::string& label) const {
    std::lock_guard lock(mutex_);
    auto it = windows_.find(label);
    // An unknown or closed window reads as a default state, so use window_exists() to tell the two
    // apart.
    return it == windows_.end() ? WindowState{} : it->second;
}

bool HeadlessShell::run_posted() {
    std::deque<std::function<void()>> work;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole queue lets items run without the lock. Work they post goes into the
        // emptied queue and waits for the next call.
        work.swap(posted_);
    }
    for (auto& item : work) item();
    // The loop leaves the items in place, so this is true when at least one ran.
    return !work.empty();
}

// The caller must hold mutex_ and keep it while using `target`, which points into windows_ and is
// set only on success.
shell::Status HeadlessShell::record(const std::string& request, std::string_view label,
                                    const std::string& detail, WindowState** target) {
    // Logged before the checks, so refused requests appear too. Showing the main window gives
    // "show_window main on"; an empty detail adds no trailing space.
    requests_.push_back(request + " " + std::string(label) + (detail.empty() ? "" : " " + detail));
    // A failure set by the test comes before the window lookup, so it wins even when the window is
    // missing.
    if (failing_.count(request)) return shell::Status::failure(request + " failed");
    auto it = windows_.find(label);
    if (it == windows_.end())
        return shell::Status::failure("window " + std::string(label) + " not found");
    *target = &it->second;
    return {};
}

// Shared by the on/off setters: `flag` picks the field to write, which stays as it was when the
// request fails.
shell::Status HeadlessShell::change(const std::string& request, std::string_view label, bool on,
                                    bool WindowState::*flag) {
    std::lock_guard lock(mutex_);
    WindowState* window = nullptr;
    auto status = record(request, label, on ? "on" : "off", &window);
    if (status.ok) window->*flag = on;
    return status;
}

bool HeadlessShell::window_exists(std::string_view label) {
    std::lock_guard lock(mutex_);
    return windows_.find(label) != windows_.end();
}

shell::Status HeadlessShell::show_window(std::string_view label) {
    return change("show_window", label, true, &WindowState::visible);
}

shell::Status HeadlessShell::close_window(std::string_view label) {
    std::lock_guard lock(mutex_);
    WindowState* window = nullptr;
    auto status = record("close_window", label, "", &window);
    // The window is gone from here on, so later requests for it fail as not found.
    if (status.ok) windows_.erase(std::string(label));
    return status;
}

shell::Status HeadlessShell::set_fullscreen(std::string_view label, bool on) {
    return change("set_fullscreen", label, on, &WindowState::fullscreen);
}

shell::Answer<bool> HeadlessShell::is_fullscreen(std::string_view label) {
    std::lock_guard lock(mutex_);
    WindowState* window = nullptr;
    auto status = record("is_fullscreen", label, "", &window);
    if (!status.ok) return {std::nullopt, status.error};
    return {window->fullscreen, {}};
}

shell::Status HeadlessShell::set_resizable(std::string_view label, bool on) {
    return change("set_resizable", label, on, &WindowState::resizable);
}

shell::Status HeadlessShell::set_minimizable(std::string_view label, bool on) {
    return change("set_minimizable", label, on, &WindowState::minimizable);
}

shell::Status HeadlessShell::set_closable(std::string_view label, bool on) {
    return change("set_closable", label, on, &WindowState::closable);
}

shell::Status HeadlessShell::emit(std::string_view label, std::string_view event,
                                  const shell::Json& payload) {
    // The sink is copied under the lock and called after it is released. With no sink set, the
    // event is still logged and succeeds.
    EventSink sink;
    {
        std::lock_guard lock(mutex_);
        WindowState* window = nullptr;
        auto status = record("emit", label, std::string(event), &window);
        if (!status.ok) return status;
        sink = sink_;
    }
    if (sink) sink(std::string(label), std::string(event), payload);
    return {};
}

void HeadlessShell::post_to_main(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(work));
}

// Answers go straight to the sink, without a log entry or a window check; with no sink they are
// dropped.
void HeadlessShell::settle(std::string_view window, const shell::PageAnswer& answer) {
    AnswerSink sink;
    {
        std::lock_guard lock(mutex_);
        sink = answer_sink_;
    }
    if (sink) sink(std::string(window), answer);
}

void HeadlessShell::dialog(const std::string& kind, std::string_view label,
                           const std::string& detail, const shell::Json& cancelled,
                           const shell::DialogDone& done) {
    shell::Json answer = cancelled;
    {
        std::lock_guard lock(mutex_);
        WindowState* window = nullptr;
        const auto canned = dialog_answers_.find(kind);
        // record() stands first so that the dialog is logged even without a prepared answer. A
        // failing request or missing window leaves the cancelled answer, even if the test prepared
        // another.
        if (record(kind, label, detail, &window).ok && canned != dialog_answers_.end())
            answer = canned->second;
    }
    // Runs before the dialog call returns, on the caller's thread.
    done(std::move(answer));
}

void HeadlessShell::open(std::string_view window, const shell::Json& options,
                         shell::DialogDone done) {
    dialog("dialog.open", window, options.dump(), nullptr, done);
}

void HeadlessShell::save(std::string_view window, const shell::Json& options,
                         shell::DialogDone done) {
    dialog("dialog.save", window, options.dump(), nullptr, done);
}

void HeadlessShell::ask(std::string_view window, const std::string& message,
                        const shell::Json& options, shell::DialogDone done) {
    // The message comes before the options in the log: "Quit?" with empty options gives
    // "dialog.ask main Quit? {}".
    dialog("dialog.ask", window, message + " " + options.dump(), false, done);
}

}  // namespace nex::testing
