// What the shell runs in a page: the page interface it injects, and the answers and events it
// hands to it. Every value goes into a page through `script_value`.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace nex::shell {

/// `value` as JSON text that is also a safe script literal: bytes that are not UTF-8 become
/// U+FFFD, and `<`, U+2028 and U+2029 are written as `\u` escapes (no `</script>`, no line break
/// that a script parser would see inside a string).
std::string script_value(const nlohmann::ordered_json& value);

/// A fresh per-launch secret: 128 random bits as hexadecimal text.
std::string new_launch_key();

/// What the page interface is told when injected.
struct PageInterfaceConfig {
    std::string key;           ///< Per-launch secret; only calls carrying it are accepted.
    std::string separator;     ///< The platform's path separator.
    std::string line_ending;   ///< The platform's line ending.
    std::string local_prefix;  ///< Address prefix of local files (`convertFileSrc`).
};

/// The injected script: `source` (the page interface file, a function expression) applied to the
/// configuration.
std::string page_interface_script(std::string_view source, const PageInterfaceConfig& config);

/// The function body the shell calls in a page with the arguments `key` (the per-launch secret)
/// and `batch`: a JSON list of the entries below, which the page interface runs in order.
inline constexpr char kReceiveBody[] = "window.__NEX__.receive(key, batch);";

/// The entry that settles the page request `id` of the page instance `instance`: resolves with
/// `value` when `ok`, else rejects with it. With more than one part, `value` is the first part of
/// a long text whose other parts the page asks for.
std::string settle_entry(const nlohmann::ordered_json& instance, const nlohmann::ordered_json& id,
                         bool ok, const nlohmann::ordered_json& value, std::size_t parts = 1);

/// The entry that hands `{event, payload}` to the page's listeners of `event`.
std::string deliver_entry(std::string_view event, const nlohmann::ordered_json& payload);

/// The entries, in order, as the batch that `kReceiveBody` takes.
std::string batch_of(std::string_view entries);

/// Empties `entries` once handed over. A buffer that an answer longer than `kept` bytes grew is
/// let go (a shared file's text, megabytes), not held for the window's life; a smaller one is kept
/// for the next batch.
void empty_entries(std::string& entries, std::size_t kept);

}  // namespace nex::shell
