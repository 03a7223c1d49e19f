/*
 * Checks where a page message comes from, parses it and hands it by its kind to the command
 * handler, a listing thread or a dialog. These answer through a responder, which carries the
 * result back to the main thread and to the window that asked. A load counter per window ties an
 * answer to the page that asked for it. Long requests come in parts that are joined and then
 * routed like any other; the later parts of a long answer are fetched by further requests.
 */
#include "shell/page_router.h"

#include <exception>
#include <optional>

#include "platform/error_report.h"
#include "shell/bounded_json.h"
#include "shell/page_request.h"
#include "shell/read_dir.h"
#include "shell/resources.h"

namespace nex::shell {
namespace {

/// The `recursive` member of a listing request: absent means no; anything but a flag is refused.
std::optional<bool> recursive_member(const PageRequest& request) {
    const auto member = request.body.find("recursive");
    if (member == request.body.end()) return false;
    if (!member->is_boolean()) return std::nullopt;
    return member->get<bool>();
}

// Runs on a listing thread. An exception becomes a rejection here, since otherwise the page would
// get no answer.
void list_folder(const Responder& responder, const std::string& path, bool recursive) {
    try {
        DirListing listing = read_dir(path, recursive);
        if (listing.entries) {
            responder.resolve(std::move(*listing.entries));
        } else {
            responder.reject(listing.error);
        }
    } catch (const std::exception& error) {
        responder.reject(std::string("the folder cannot be listed: ") + error.what());
    }
}

}  // namespace

PageRouter::PageRouter(std::string key, CommandHandler commands, Dialogs& dialogs,
                       PageTransport& transport)
    : key_(std::move(key)),
      commands_(std::move(commands)),
      dialogs_(dialogs),
      transport_(transport) {}

void PageRouter::page_loaded(std::string_view window) {
    const auto it = generations_.find(window);
    if (it == generations_.end()) {
        // Counting starts at 1, so an answer asked for before the first load, under `generation`
        // 0, is dropped after it.
        generations_.emplace(std::string(window), 1);
    } else {
        ++it->second;
    }
    answer_parts_.forget(window);
    request_parts_.forget(window);
}

std::uint64_t PageRouter::generation(std::string_view window) const {
    const auto it = generations_.find(window);
    return it == generations_.end() ? 0 : it->second;
}

bool PageRouter::route(std::string_view window, std::string_view page_address,
                       std::string_view text) {
    // Comes before the parsing, so a page from elsewhere gets no answer whatever key it sends.
    if (!is_stored_origin(page_address)) {
        const std::string from =
            page_address.empty() ? "an unknown page" : std::string(page_address);
        report_error("Refused a page message from " + from);
        return false;
    }
    std::optional<PageRequest> request = parse_page_request(text, key_);
    if (!request) return false;  // not from this launch's page interface: no one to answer
    return route_request(std::string(window), std::move(*request));
}

bool PageRouter::route_request(const std::string& label, PageRequest request) {
    // The answer may come from any thread; it is settled on the main thread, and only while the
    // page that asked is still the one shown.
    const Responder responder([this, label, loaded = generation(label), instance = request.instance,
                               id = request.id](bool ok, Json value) {
        // `generations_` and `answer_parts_` have no lock: the work that reads them is posted to
        // their thread, even when the answer is ready at once.
        transport_.post_to_main([=, this, value = std::move(value)]() mutable {
            // A request made under load 2 finds 3 here after a reload, and its answer is dropped.
            if (generation(label) != loaded) return;
            // Comes before `value` is moved into the answer, and gives the number of parts the
            // page is told of.
            const std::size_t parts = answer_parts_.first_part(label, instance, id, value);
            transport_.settle(label, {instance, id, ok, std::move(value), parts});
        });
    });
    const auto answer = [responder](Json value) { responder.resolve(std::move(value)); };
    // Comes before the choice by kind, as the body lacks its deep parts and a handler would act on
    // incomplete members.
    if (request.too_deep) {
        responder.reject(too_deep_text());
        return true;
    }
    const Json options = request.body.value("options", Json::object());

    if (request.kind == "request.part") return join_part(label, request, responder);
    if (request.kind == "answer.part") {
        const std::optional<std::size_t> at = whole_member(request, "at");
        const auto of = request.body.find("of");
        std::optional<std::string> part;
        // `of` is the id of the request whose long answer was split; this request's own `id` only
        // marks the reply.
        if (at && of != request.body.end())
            part = answer_parts_.part(label, request.instance, *of, *at);
        if (part) {
            responder.resolve(std::move(*part));
        } else {
            responder.reject("invalid request: no such answer part");
        }
    } else if (request.kind == "invoke") {
        const std::optional<std::string> command = text_member(request, "cmd");
        if (!command) {
            responder.reject("invalid request: the command must be a text");
            return true;
        }
        // Catches what the handler throws before it returns, so that the page's promise is
        // rejected instead of staying open.
        try {
            commands_(CommandRequest{*command, take_member(request.body, "args", Json::object()),
                                     label, responder});
        } catch (const std::exception& error) {
            responder.reject("command " + *command + " failed: " + error.what());
        }
    } else if (request.kind == "readDir") {
        const std::optional<std::string> path = text_member(request, "path");
        const std::optional<bool> recursive = recursive_member(request);
        if (!path) {
            responder.reject("invalid request: the path must be a text");
        } else if (!recursive) {
            responder.reject("invalid request: recursive must be a flag");
        } else {
            // The job holds its own copies, since `request` is gone once this call returns,
            // perhaps before the listing has begun.
            listings_.spawn([responder, path = *path, recursive = *recursive] {
                list_folder(responder, path, recursive);
            });
        }
    } else if (request.kind == "dialog.open") {
        dialogs_.open(label, options, answer);
    } else if (request.kind == "dialog.save") {
        dialogs_.save(label, options, answer);
    } else if (request.kind == "dialog.ask") {
        const std::optional<std::string> message = text_member(request, "message");
        if (message) {
            dialogs_.ask(label, *message, options, answer);
        } else {
            responder.reject("invalid request: the message must be a text");
        }
    } else {
        responder.reject("invalid request: unknown kind " + request.kind);
    }
    return true;
}

bool PageRouter::join_part(const std::string& window, const PageRequest& part,
                           const Responder& responder) {
    using Outcome = RequestParts::Added::Outcome;
    RequestParts::Added added = request_parts_.add(window, part);
    // False tells the caller that no answer follows this part.
    if (added.outcome == Outcome::waiting || added.outcome == Outcome::stray) return false;
    if (added.outcome == Outcome::refused) {
        responder.reject(std::move(added.text));
        return true;
    }
    std::optional<PageRequest> whole = parse_page_request(added.text, key_);
    // The joined text must repeat the instance and id of its parts, so the answer reaches the
    // promise that waits. A kind equal to the part's own is refused, which keeps joined requests
    // from nesting.
    if (!whole || whole->instance != part.instance || whole->id != part.id ||
        whole->kind == part.kind) {
        responder.reject("invalid request part: the parts do not make a request of their own");
        return true;
    }
    return route_request(window, std::move(*whole));
}

}  // namespace nex::shell
