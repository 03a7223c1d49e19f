// The window shell as the rest of the program sees it: windows by label, page commands handed to a
// handler, events to pages, and one way onto the main thread. Nothing here knows a toolkit; the
// GTK implementation lives beside this file, fakes live in the tests.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace nex::shell {

// Ordered, so records are read member by member in the order the page wrote them.
using Json = nlohmann::ordered_json;

/// Outcome of a window request: success, or the shell's error text.
struct Status {
    bool ok = true;
    std::string error;
    static Status failure(std::string text) { return {false, std::move(text)}; }
};

/// A window question's answer: the value, or the shell's error text.
template <class T>
struct Answer {
    std::optional<T> value;
    std::string error;
};

/// The one-shot answer channel of a page command. Copies share one channel; the first answer
/// wins and later ones are ignored. Safe to use from any thread.
class Responder {
public:
    using Sink = std::function<void(bool ok, Json value)>;
    explicit Responder(Sink sink) : state_(std::make_shared<State>(std::move(sink))) {}

    void resolve(Json value) const { settle(true, std::move(value)); }
    void reject(Json value) const { settle(false, std::move(value)); }
    bool answered() const {
        std::lock_guard lock(state_->mutex);
        return !state_->sink;
    }

private:
    struct State {
        explicit State(Sink s) : sink(std::move(s)) {}
        std::mutex mutex;
        Sink sink;
    };
    void settle(bool ok, Json value) const {
        Sink sink;
        {
            std::lock_guard lock(state_->mutex);
            sink = std::move(state_->sink);
            state_->sink = nullptr;
        }
        if (sink) sink(ok, std::move(value));
    }
    std::shared_ptr<State> state_;
};

/// A page command as the shell hands it over.
struct CommandRequest {
    std::string name;
    Json args;           ///< The arguments object (any JSON value the page sent).
    std::string window;  ///< Label of the calling window.
    Responder responder;
};

using CommandHandler = std::function<void(CommandRequest)>;

/// Window requests and events. Every method may be called from any thread: the implementation
/// carries it out on the main thread, in the order sent, and returns once it was carried out.
class Shell {
public:
    virtual ~Shell() = default;

    virtual bool window_exists(std::string_view label) = 0;
    virtual Status show_window(std::string_view label) = 0;
    virtual Status close_window(std::string_view label) = 0;
    /// Borderless full screen on the monitor that holds the window, or back.
    virtual Status set_fullscreen(std::string_view label, bool on) = 0;
    virtual Answer<bool> is_fullscreen(std::string_view label) = 0;
    virtual Status set_resizable(std::string_view label, bool on) = 0;
    virtual Status set_minimizable(std::string_view label, bool on) = 0;
    virtual Status set_closable(std::string_view label, bool on) = 0;
    /// Delivers `{event, payload}` to the listeners of the window's page.
    virtual Status emit(std::string_view label, std::string_view event, const Json& payload) = 0;
    /// Runs `work` on the main thread, later; never waits.
    virtual void post_to_main(std::function<void()> work) = 0;
};

/// Window labels of the launcher.
inline constexpr std::string_view kMainWindow = "main";
inline constexpr std::string_view kSplashWindow = "splashscreen";

}  // namespace nex::shell
