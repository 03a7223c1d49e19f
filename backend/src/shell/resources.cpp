/*
 * Turns page URIs into plain paths, paths into page URIs, and file names into content types. Both
 * URI readers work in the same order: check the prefix, cut the query or fragment, then
 * percent-decode. An encoded "?" or "#" therefore stays part of the name. An address that doesn't
 * fit comes back as nullopt, while an unknown extension still gets a general type.
 */
#include "shell/resources.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace nex::shell {
namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// The part of a URI's text before its query or fragment.
std::string_view without_query(std::string_view uri) {
    // A mark that is absent gives npos, the largest value, so the minimum is the earlier mark or
    // the whole text: "a?b#c" gives min(1, 3) = 1 and leaves "a".
    return uri.substr(0, std::min(uri.find('?'), uri.find('#')));
}

std::string lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char above 127 may have.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

std::optional<std::string> percent_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            // Both digits must exist: "%4" has size 2, so 0 + 2 is refused, while "%41" passes.
            if (i + 2 >= text.size()) return std::nullopt;
            int high = hex_value(text[i + 1]);
            int low = hex_value(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            // "%2F" gives 2 * 16 + 15 = 47, a slash. The loop's own increment then steps past the
            // last digit.
            c = static_cast<char>(high * 16 + low);
            i += 2;
        }
        // Tested after decoding, so a raw NUL and "%00" are both refused; either would cut the
        // path short once used as a C string.
        if (c == '\0') return std::nullopt;
        out.push_back(c);
    }
    return out;
}

bool is_stored_origin(std::string_view uri) {
    if (!uri.starts_with(kStoredOrigin)) return false;
    std::string_view rest = uri.substr(kStoredOrigin.size());
    return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

std::string stored_uri(std::string_view page) {
    while (page.starts_with("./")) page.remove_prefix(2);
    while (page.starts_with('/')) page.remove_prefix(1);
    return std::string(kStoredOrigin) + "/" + std::string(page);
}

std::optional<std::string> stored_path_from_uri(std::string_view uri) {
    if (!is_stored_origin(uri)) return std::nullopt;
    std::string_view path = without_query(uri.substr(kStoredOrigin.size()));
    while (path.starts_with('/')) path.remove_prefix(1);
    if (path.empty()) return std::string("index.html");
    return percent_decode(path);
}

std::optional<std::string> local_path_from_uri(std::string_view uri) {
    if (!uri.starts_with(kLocalPrefix)) return std::nullopt;
    std::string_view encoded = without_query(uri.substr(kLocalPrefix.size()));
    if (encoded.empty()) return std::nullopt;
    return percent_decode(encoded);
}

std::string_view content_type_for(std::string_view path) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 24> kTypes{{
        {"html", "text/html"},       {"htm", "text/html"},    {"js", "text/javascript"},
        {"mjs", "text/javascript"},  {"css", "text/css"},     {"json", "application/json"},
        {"map", "application/json"}, {"txt", "text/plain"},   {"xml", "application/xml"},
        {"svg", "image/svg+xml"},    {"png", "image/png"},    {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},      {"gif", "image/gif"},    {"bmp", "image/bmp"},
        {"ico", "image/x-icon"},     {"webp", "image/webp"},  {"tif", "image/tiff"},
        {"tiff", "image/tiff"},      {"ttf", "font/ttf"},     {"otf", "font/otf"},
        {"woff", "font/woff"},       {"woff2", "font/woff2"}, {"wasm", "application/wasm"},
    }};
    std::size_t slash = path.find_last_of("/\\");
    // Cutting the folders first keeps a dot in a folder name, as in "my.dir/file", from starting
    // an extension.
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::size_t dot = name.rfind('.');
    // A leading dot marks a hidden file, not an extension, so ".png" gets the fallback type.
    if (dot != std::string_view::npos && dot > 0) {
        std::string extension = lower(name.substr(dot + 1));
        for (const auto& [known, type] : kTypes) {
            if (known == extension) return type;
        }
    }
    return "application/octet-stream";
}

}  // namespace nex::shell
