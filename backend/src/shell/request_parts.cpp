/*
 * Joins the parts of long requests, each kept under its window, page instance and id until the
 * last part arrives. Part 0 opens an entry, the next ones append to it in order, and an entry goes
 * when it is whole, refused or forgotten with its page.
 */
#include "shell/request_parts.h"

#include <algorithm>
#include <optional>

namespace nex::shell {
namespace {

using Added = RequestParts::Added;
using Outcome = Added::Outcome;

}  // namespace

Added RequestParts::add(std::string_view window, const PageRequest& part) {
    const std::optional<std::size_t> at = whole_member(part, "at");
    const std::optional<std::size_t> count = whole_member(part, "count");
    const std::optional<std::string> text = text_member(part, "text");
    auto found = std::find_if(open_.begin(), open_.end(), [&](const Open& open) {
        return open.window == window && open.instance == part.instance && open.id == part.id;
    });
    // Once the entry is erased, well-formed later parts come out as stray instead of being refused
    // one by one. `found` is captured by reference because it changes below.
    const auto refuse = [&](std::string why) {
        if (found != open_.end()) open_.erase(found);
        return Added{Outcome::refused, "invalid request part: " + std::move(why)};
    };
    if (!at || !count || !text) return refuse("at and count must be whole numbers, text a text");
    if (*at == 0) {
        if (found != open_.end()) return refuse("the request is being joined already");
        if (*count < 2) return refuse("a request in parts has at least two");
        if (std::count_if(open_.begin(), open_.end(), [window](const Open& open) {
                return open.window == window;
            }) >= static_cast<std::ptrdiff_t>(kMaxOpen)) {
            return refuse("too many requests in parts at once");
        }
        open_.push_back({std::string(window), part.instance, part.id, *count, 0, {}});
        // `push_back` on a deque invalidates its iterators, so `found` is taken anew.
        found = std::prev(open_.end());
    } else if (found == open_.end()) {
        return {Outcome::stray, {}};
    }
    // With a count of 3 the parts must come as 0, 1, 2: `received` is the index due next.
    if (*at != found->received || *count != found->count) return refuse("parts out of order");
    if (found->text.size() + text->size() > kMaxBytes) return refuse("the request is too long");
    found->text += *text;
    if (++found->received < found->count) return {Outcome::waiting, {}};
    // The text is moved out before the entry that holds it is erased.
    Added whole{Outcome::whole, std::move(found->text)};
    open_.erase(found);
    return whole;
}

void RequestParts::forget(std::string_view window) {
    std::erase_if(open_, [window](const Open& open) { return open.window == window; });
}

}  // namespace nex::shell
