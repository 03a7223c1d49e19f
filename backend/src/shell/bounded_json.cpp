#include "shell/bounded_json.h"

#include <string>

namespace nex::shell {

BoundedJson parse_bounded(std::string_view text) {
    BoundedJson parsed;
    // The parser keeps its own stack on the heap; a container past the limit is dropped whole
    // as it opens, so nothing deeper is ever built.
    const Json::parser_callback_t keep = [&parsed](int depth, Json::parse_event_t event, Json&) {
        const bool opens =
            event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
        if (opens && depth >= kMaxMessageDepth) {
            parsed.too_deep = true;
            return false;
        }
        return true;
    };
    parsed.value = Json::parse(text, keep, false);
    return parsed;
}

std::string too_deep_text() {
    return "invalid request: nested deeper than " + std::to_string(kMaxMessageDepth) + " levels";
}

Json take_member(Json& message, std::string_view name, Json fallback) {
    if (!message.is_object()) return fallback;
    const auto member = message.find(name);
    if (member == message.end()) return fallback;
    return std::move(*member);
}

}  // namespace nex::shell
