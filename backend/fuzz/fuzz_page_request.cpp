// The reader of the page interface's messages on any text: never a crash nor a stack overflow, and
// a message it accepts has the members the router echoes (a text instance, a whole-number id, a
// text kind, this launch's key), with no part nested deeper than the bound.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "shell/bounded_json.h"
#include "shell/page_request.h"

namespace {

constexpr std::string_view kKey = "nex-fuzz";

// The deepest nesting of arrays and objects in `value`, counted without recursion.
int depth_of(const nex::shell::Json& value) {
    struct Level {
        const nex::shell::Json* value;
        int depth;
    };
    std::vector<Level> pending{{&value, 1}};
    int deepest = 0;
    while (!pending.empty()) {
        const Level level = pending.back();
        pending.pop_back();
        if (!level.value->is_structured()) continue;
        deepest = std::max(deepest, level.depth);
        for (const auto& child : *level.value) pending.push_back({&child, level.depth + 1});
    }
    return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto bounded = nex::shell::parse_bounded(text);
    if (depth_of(bounded.value) > nex::shell::kMaxMessageDepth + 1) std::abort();

    const auto request = nex::shell::parse_page_request(text, kKey);
    if (!request) return 0;
    if (!request->instance.is_string() || !request->body.is_object()) std::abort();
    if (!request->id.is_number_integer() && !request->id.is_number_unsigned()) std::abort();
    if (request->body.at("key") != kKey || request->body.at("kind") != request->kind) std::abort();
    if (request->too_deep != bounded.too_deep) std::abort();
    // What the router does with an accepted message: read its members and write it back as text.
    (void)nex::shell::text_member(*request, "cmd");
    (void)request->body.dump(-1, ' ', false, nex::shell::Json::error_handler_t::replace);
    return 0;
}
