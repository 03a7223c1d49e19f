// A shell without windows: window states kept in memory, every request recorded, failures on
// demand, events handed to a sink, posted work run by whoever drives the shell. The tests use it
// as the recording fake; nex-bridge uses it as its shell.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "shell/shell.h"

namespace nex::testing {

class HeadlessShell : public shell::Shell {
public:
    struct WindowState {
        bool visible = false;
        bool fullscreen = false;
        bool resizable = true;
        bool minimizable = true;
        bool closable = true;
    };
    using EventSink = std::function<void(const std::string& window, const std::string& event, const shell::Json& payload)>;

    /// Starts with the launcher's two windows: `main` hidden, `splashscreen` visible.
    HeadlessShell();

    void remove_window(const std::string& label);
    /// Makes every later request named `request` ("show_window", "is_fullscreen", ...) fail.
    void fail(const std::string& request);
    void set_event_sink(EventSink sink);

    /// Requests in the order received, e.g. "set_fullscreen main on".
    std::vector<std::string> requests() const;
    WindowState window(const std::string& label) const;
    /// Runs the work posted so far; true when there was some.
    bool run_posted();

    bool window_exists(std::string_view label) override;
    shell::Status show_window(std::string_view label) override;
    shell::Status close_window(std::string_view label) override;
    shell::Status set_fullscreen(std::string_view label, bool on) override;
    shell::Answer<bool> is_fullscreen(std::string_view label) override;
    shell::Status set_resizable(std::string_view label, bool on) override;
    shell::Status set_minimizable(std::string_view label, bool on) override;
    shell::Status set_closable(std::string_view label, bool on) override;
    shell::Status emit(std::string_view label, std::string_view event, const shell::Json& payload) override;
    void post_to_main(std::function<void()> work) override;

private:
    // Records the request; the failure text when it fails, else the window to act on (or nullptr).
    shell::Status record(const std::string& request, std::string_view label, const std::string& detail,
                         WindowState** target);
    shell::Status change(const std::string& request, std::string_view label, bool on, bool WindowState::*flag);

    mutable std::mutex mutex_;
    std::map<std::string, WindowState, std::less<>> windows_;
    std::set<std::string> failing_;
    std::vector<std::string> requests_;
    std::deque<std::function<void()>> posted_;
    EventSink sink_;
};

}  // namespace nex::testing
