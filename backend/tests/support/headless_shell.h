// A shell without windows: window states kept in memory, every request recorded, failures on
// demand, events and page answers handed to sinks, posted work run by whoever drives the shell.
// Its dialogs draw nothing: they answer at once as cancelled (null, or false for a question),
// or with the answer a test gave for their kind. The tests use it as the recording fake and as
// the page router's transport; nex-bridge uses it as its shell.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "shell/page_router.h"
#include "shell/shell.h"

namespace nex::testing {

class HeadlessShell : public shell::Shell, public shell::PageTransport, public shell::Dialogs {
public:
    struct WindowState {
        bool visible = false;
        bool fullscreen = false;
        bool resizable = true;
        bool minimizable = true;
        bool closable = true;
    };
    using EventSink = std::function<void(const std::string& window, const std::string& event,
                                         const shell::Json& payload)>;
    using AnswerSink =
        std::function<void(const std::string& window, const shell::PageAnswer& answer)>;

    /// Starts with the launcher's two windows: `main` hidden, `splashscreen` visible.
    HeadlessShell();

    void remove_window(const std::string& label);
    /// Makes every later request named `request` ("show_window", "is_fullscreen", ...) fail.
    void fail(const std::string& request);
    void set_event_sink(EventSink sink);
    void set_answer_sink(AnswerSink sink);
    /// Later dialogs of `kind` ("dialog.open", "dialog.save", "dialog.ask") answer `answer`.
    void answer_dialogs(const std::string& kind, shell::Json answer);

    /// Requests in the order received, e.g. "set_fullscreen main on"; a dialog
    /// with its options, e.g. `dialog.open main {"directory":true}`.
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
    shell::Status emit(std::string_view label, std::string_view event,
                       const shell::Json& payload) override;
    void post_to_main(std::function<void()> work) override;
    void settle(std::string_view window, const shell::PageAnswer& answer) override;
    void open(std::string_view window, const shell::Json& options, shell::DialogDone done) override;
    void save(std::string_view window, const shell::Json& options, shell::DialogDone done) override;
    void ask(std::string_view window, const std::string& message, const shell::Json& options,
             shell::DialogDone done) override;

private:
    // Records the request; the failure text when it fails, else the window to act on (or nullptr).
    shell::Status record(const std::string& request, std::string_view label,
                         const std::string& detail, WindowState** target);
    shell::Status change(const std::string& request, std::string_view label, bool on,
                         bool WindowState::*flag);
    // Records the dialog with `detail` and answers it: canned, or `cancelled`, which is also the
    // answer of a window that is gone.
    void dialog(const std::string& kind, std::string_view label, const std::string& detail,
                const shell::Json& cancelled, const shell::DialogDone& done);

    mutable std::mutex mutex_;
    std::map<std::string, WindowState, std::less<>> windows_;
    std::set<std::string> failing_;
    std::vector<std::string> requests_;
    std::deque<std::function<void()>> posted_;
    EventSink sink_;
    AnswerSink answer_sink_;
    std::map<std::string, shell::Json> dialog_answers_;
};

}  // namespace nex::testing
