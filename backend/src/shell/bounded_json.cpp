#include "shell/bounded_json.h"

#include <algorithm>
#include <string>

namespace nex::shell {
namespace {

// The deepest nesting of the brackets outside strings: at least the depth the parser meets before
// the text ends or stops being JSON.
int bracket_depth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                in_string = false;
            }
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

BoundedJson parse_bounded(std::string_view text) {
    BoundedJson parsed;
    // A text within the bound needs no look at every value it holds, which costs most of a parse.
    if (bracket_depth(text) <= kMaxMessageDepth) {
        parsed.value = Json::parse(text, nullptr, false);
        return parsed;
    }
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
