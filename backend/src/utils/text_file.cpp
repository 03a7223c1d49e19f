#include "utils/text_file.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/error_report.h"
#include "platform/platform.h"
#include "platform/regular_file.h"
#include "utils/atomic_write.h"
#include "utils/encoding.h"
#include "utils/parent_folder.h"
#include "utils/path.h"
#include "utils/path_queries.h"

namespace nex {

namespace {

// No text of ours is larger: reading such a file whole would take the machine's memory.
constexpr std::uint64_t kMaxTextBytes = std::uint64_t{256} << 20;

bool is_csv(std::string_view path) {
    return file_extension(path) == "csv";
}

// The whole content of a file, or the failure text of read_text_file.
struct BytesRead {
    std::optional<std::string> bytes;
    std::string error;
};

BytesRead read_bytes(std::string_view path) {
    const auto failed = [](std::string_view failure, const std::error_code& error) {
        return BytesRead{std::nullopt, std::string(failure) + error.message()};
    };
    constexpr std::string_view kOpenFailure = "Could not open file : ";
    constexpr std::string_view kReadFailure = "Could not read file : ";
    const auto too_large = std::make_error_code(std::errc::file_too_large);
    if (!platform::is_system_path(path)) {
        return failed(kOpenFailure, std::make_error_code(std::errc::invalid_argument));
    }
    std::error_code error;
    platform::RegularFile file = platform::RegularFile::open(platform::fs_path(path), error);
    if (error) return failed(kOpenFailure, error);
    if (file.size() > kMaxTextBytes) return failed(kReadFailure, too_large);
    // One byte more than the file's length finds its end in the first read; a file that grows
    // meanwhile is read on, up to the limit.
    std::string bytes(static_cast<std::size_t>(file.size()) + 1, '\0');
    std::size_t length = 0;
    for (;;) {
        if (length == bytes.size()) {
            if (bytes.size() > kMaxTextBytes) return failed(kReadFailure, too_large);
            bytes.resize(static_cast<std::size_t>(
                std::min<std::uint64_t>(bytes.size() * 2, kMaxTextBytes + 1)));
        }
        const std::size_t read =
            file.read_at(length, bytes.data() + length, bytes.size() - length, error);
        if (error) return failed(kReadFailure, error);
        if (read == 0) break;
        length += read;
    }
    bytes.resize(length);
    return {std::move(bytes), {}};
}

// Decodes with the byte-order mark's encoding when there is one, else with `otherwise`.
Decoded decode_marked(std::string_view bytes, TextEncoding otherwise) {
    if (const auto bom = detect_bom(bytes)) return decode(bytes.substr(bom->length), bom->encoding);
    return decode(bytes, otherwise);
}

}  // namespace

TextRead read_text_file(std::string_view path) {
    auto read = read_bytes(path);
    if (!read.bytes) return {std::nullopt, std::move(read.error)};
    const std::string_view bytes = *read.bytes;
    Decoded first = decode_marked(bytes, TextEncoding::Utf8);
    if (!first.malformed) return {std::move(first.text), {}};

    const auto fallback = TextEncoding::Windows1252;
    report_error(std::string(path) + " was not a UTF8, trying " +
                 std::string(encoding_name(fallback)));
    // Under a mark the second decoding is the first again.
    Decoded second = detect_bom(bytes) ? std::move(first) : decode(bytes, fallback);
    if (second.malformed) {
        report_error(std::string(path) +
                     " met a problem in decoding, still sending the decoded string.");
    }
    return {std::move(second.text), {}};
}

bool write_file(std::string_view resolved_path, std::string_view content) {
    if (!platform::is_system_path(resolved_path)) return false;
    const std::string path{resolved_path};
    // Encoded before anything is touched: an unwritable CSV leaves no trace.
    std::optional<std::string> encoded;
    if (is_csv(path)) {
        encoded = encode_windows1252(content);
        if (!encoded) {
            report_error("Can't write file : " + path + ".");
            return false;
        }
        content = *encoded;
    }
    const bool existed = path_exists(path);
    if (!existed && !make_parent_folder(path, "", "Could not create file parent ")) return false;
    const auto failure = write_atomically(platform::fs_path(path), content);
    if (failure && failure->creating && !existed) {
        report_error("Could not create file " + path + " : " + failure->error.message());
    }
    return !failure;
}

std::string get_conf_data(const std::vector<std::string>& resolved_paths) {
    std::string joined;
    for (const auto& path : resolved_paths) {
        if (!path_exists(path)) continue;
        auto read = read_text_file(path);
        if (!read.text) {
            report_error("Could not read file " + path + " : " + read.error);
            continue;
        }
        joined.append(*read.text).append("\r\n");
    }
    return joined;
}

}  // namespace nex
