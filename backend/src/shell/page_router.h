// The page interface's requests turned into commands, folder listings and dialogs, without a
// toolkit. The toolkit's file only moves messages in and answers out, and draws the dialogs, so
// every backend (and the headless bridge) routes the same way.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "shell/answer_parts.h"
#include "shell/page_request.h"
#include "shell/request_parts.h"
#include "shell/shell.h"
#include "utils/worker_pool.h"

namespace nex::shell {

using DialogDone = std::function<void(Json answer)>;

/// The dialogs of the page interface, each modal to the window labelled `window`. Each calls
/// `done` exactly once, on the main thread; when the window is gone it answers as cancelled.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    /// Options {directory, multiple, filters [{name, extensions}], defaultPath, title}. Answers
    /// the chosen path, the list of paths when `multiple`, or null when cancelled.
    virtual void open(std::string_view window, const Json& options, DialogDone done) = 0;
    /// Options {filters, defaultPath, title}; asks before replacing a file. Answers the path or
    /// null.
    virtual void save(std::string_view window, const Json& options, DialogDone done) = 0;
    /// Options {title, kind ("info", "warning", "error"), okLabel, cancelLabel}. Answers true for
    /// yes, false for no or a closed dialog.
    virtual void ask(std::string_view window, const std::string& message, const Json& options,
                     DialogDone done) = 0;
};

/// The answer to one page request, for the page instance that sent it.
struct PageAnswer {
    Json instance;
    Json id;
    bool ok;  ///< Resolves the page's promise with `value`, else rejects with it.
    Json value;
    std::size_t parts = 1;  ///< More than 1: `value` is the first part of a long text.
};

/// The toolkit's side of the page channel.
class PageTransport {
public:
    virtual ~PageTransport() = default;
    /// Runs `work` on the main thread, later; never waits.
    virtual void post_to_main(std::function<void()> work) = 0;
    /// Hands `answer` to the page shown in the window labelled `window`. On the main thread.
    virtual void settle(std::string_view window, const PageAnswer& answer) = 0;
};

class PageRouter {
public:
    /// Folder listings run on this many threads; a slow drive holds one of them, not the windows.
    static constexpr unsigned kListingThreads = 4;

    /// Accepts only messages carrying `key`. `dialogs` and `transport` outlive the router, and the
    /// router outlives the work it posts to the transport.
    PageRouter(std::string key, CommandHandler commands, Dialogs& dialogs,
               PageTransport& transport);

    /// A new page was committed in `window`: answers meant for the page before it are dropped,
    /// and so are the parts of long requests and answers.
    /// On the main thread.
    void page_loaded(std::string_view window);

    /// Routes one message that the page of `window`, shown from `page_address`, posted. A message
    /// from outside the stored pages is refused (on standard error); one that is not a request of
    /// this launch's page interface is dropped. Answers true when the message was taken: it then
    /// gets exactly one answer through the transport, unless its page was replaced meanwhile.
    /// A part of a long request other than its last gets none (the request is answered once
    /// whole); a long text answer goes out as its first part, the page asking for the others.
    /// On the main thread.
    bool route(std::string_view window, std::string_view page_address, std::string_view text);

private:
    std::uint64_t generation(std::string_view window) const;
    bool route_request(const std::string& window, PageRequest request);
    /// The last part of a long request makes it whole, to be routed as it would have come.
    bool join_part(const std::string& window, const PageRequest& part, const Responder& responder);

    const std::string key_;
    CommandHandler commands_;
    Dialogs& dialogs_;
    PageTransport& transport_;
    std::map<std::string, std::uint64_t, std::less<>> generations_;  ///< Main thread only.
    AnswerParts answer_parts_;                                       ///< Main thread only.
    RequestParts request_parts_;                                     ///< Main thread only.
    WorkerPool listings_{kListingThreads};                           ///< Last: joined first.
};

}  // namespace nex::shell
