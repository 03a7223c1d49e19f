/*
 * Turns a page's text into a request through a row of checks, the key before the other members,
 * and gives up at the first that fails. The parsed message is kept whole in `body`, from which the
 * two member readers later take what a kind needs, treating a wrong type like a missing member.
 */
#include "shell/page_request.h"

#include "shell/bounded_json.h"

namespace nex::shell {

std::optional<PageRequest> parse_page_request(std::string_view text, std::string_view key) {
    BoundedJson parsed = parse_bounded(text);
    nlohmann::ordered_json& message = parsed.value;
    if (!message.is_object()) return std::nullopt;
    const auto key_member = message.find("key");
    if (key_member == message.end() || !key_member->is_string() ||
        key_member->get_ref<const std::string&>() != key) {
        return std::nullopt;
    }
    const auto instance = message.find("instance");
    const auto id = message.find("id");
    const auto kind = message.find("kind");
    if (instance == message.end() || !instance->is_string()) return std::nullopt;
    if (id == message.end() || !(id->is_number_unsigned() || id->is_number_integer()))
        return std::nullopt;
    if (kind == message.end() || !kind->is_string()) return std::nullopt;
    // `instance`, `id` and `kind` point into the message, so they are copied before it is moved
    // into `body`.
    PageRequest request{*instance, *id, kind->get<std::string>(), {}, parsed.too_deep};
    request.body = std::move(message);
    return request;
}

std::optional<std::string> text_member(const PageRequest& request, std::string_view name) {
    const auto member = request.body.find(name);
    if (member == request.body.end() || !member->is_string()) return std::nullopt;
    return member->get<std::string>();
}

std::optional<std::size_t> whole_member(const PageRequest& request, std::string_view name) {
    const auto member = request.body.find(name);
    // A non-negative integer is parsed as unsigned: 3 passes, while -3, 3.0 and "3" count as
    // absent.
    if (member == request.body.end() || !member->is_number_unsigned()) return std::nullopt;
    return member->get<std::size_t>();
}

}  // namespace nex::shell
