// One message of the page interface, as the page posts it: JSON text
// `{key, instance, id, kind, ...}`.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace nex::shell {

struct PageRequest {
    nlohmann::ordered_json
        instance;               ///< The page instance that sent it (a text), echoed in the answer.
    nlohmann::ordered_json id;  ///< The request number within that instance, echoed in the answer.
    std::string kind;  ///< "invoke", "readDir", "dialog.open", "dialog.save", "dialog.ask".
    nlohmann::ordered_json body;  ///< The whole message, for the kind's own members.
    bool too_deep = false;        ///< The message nests deeper than allowed: it is refused.
};

/// Reads a message. Absent when it is not one of this launch's page interface (not a JSON
/// object, another key, no text instance, no whole-number id, no text kind): such a message
/// cannot be answered and is dropped. A message nested too deep is read without its deep parts.
std::optional<PageRequest> parse_page_request(std::string_view text, std::string_view key);

/// The text member `name` of the request, or absent when missing or not a text.
std::optional<std::string> text_member(const PageRequest& request, std::string_view name);

/// The member `name` of the request as a whole number, or absent when missing or not one.
std::optional<std::size_t> whole_member(const PageRequest& request, std::string_view name);

}  // namespace nex::shell
