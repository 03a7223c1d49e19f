/*
 * Builds the text that the shell runs in a page or hands to it: the launch key, the injected
 * script and the entries of a batch. The JSON values in them pass through `script_value`, so the
 * builders can join the pieces by plain concatenation.
 */
#include "shell/page_script.h"

#include <cstdio>
#include <random>

namespace nex::shell {

std::string new_launch_key() {
    std::random_device random;
    std::string key;
    for (int i = 0; i < 4; ++i) {
        char part[9];
        // Zero padding gives 8 digits a draw, so 42 becomes 0000002a and the key has 32
        // characters; the ninth byte is for the terminator.
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(random()));
        key += part;
    }
    return key;
}

std::string script_value(const nlohmann::ordered_json& value) {
    // Without `replace`, `dump` throws on text that is not UTF-8.
    const std::string text =
        value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '<') {
            out += "\\u003c";
        } else if (c == '\xE2' && i + 2 < text.size() && text[i + 1] == '\x80' &&
                   (text[i + 2] == '\xA8' || text[i + 2] == '\xA9')) {
            // U+2028 and U+2029 are line terminators inside script string literals.
            out += text[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
            // Skips two of the three bytes; the loop steps over the last.
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string page_interface_script(std::string_view source, const PageInterfaceConfig& config) {
    const nlohmann::ordered_json settings = {{"key", config.key},
                                             {"sep", config.separator},
                                             {"eol", config.line_ending},
                                             {"localPrefix", config.local_prefix}};
    std::string script(source);
    script += "(" + script_value(settings) + ");\n";
    return script;
}

std::string settle_entry(const nlohmann::ordered_json& instance, const nlohmann::ordered_json& id,
                         bool ok, const nlohmann::ordered_json& value, std::size_t parts) {
    return "[\"settle\"," + script_value(instance) + "," + script_value(id) + "," +
           (ok ? "true" : "false") + "," + script_value(value) + "," + std::to_string(parts) + "]";
}

std::string deliver_entry(std::string_view event, const nlohmann::ordered_json& payload) {
    return "[\"deliver\"," + script_value(std::string(event)) + "," + script_value(payload) + "]";
}

std::string batch_of(std::string_view entries) {
    // Adds no commas: several entries must come already separated by them. No entries give `[]`.
    return "[" + std::string(entries) + "]";
}

void empty_entries(std::string& entries, std::size_t kept) {
    // Assigning an empty string, or clearing, keeps the buffer.
    if (entries.capacity() > kept) {
        // The temporary takes over the large buffer and frees it at the end of the statement.
        std::string().swap(entries);
    } else {
        entries.clear();
    }
}

}  // namespace nex::shell
