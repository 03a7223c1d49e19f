#include "utils/text_file.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <utility>

#include "platform/error_report.h"
#include "platform/platform.h"
#include "utils/atomic_write.h"
#include "utils/encoding.h"
#include "utils/parent_folder.h"
#include "utils/path.h"
#include "utils/path_queries.h"

namespace nex {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kReadChunk = 1 << 20;

// The error a failed stream operation left in errno, or `fallback` when it left none.
std::error_code errno_or(std::errc fallback) {
    return errno != 0 ? std::error_code{errno, std::generic_category()}
                      : std::make_error_code(fallback);
}

bool is_csv(std::string_view path) {
    return file_extension(path) == "csv";
}

// The whole content of a file, or the failure text of read_text_file.
struct BytesRead {
    std::optional<std::string> bytes;
    std::string error;
};

BytesRead read_bytes(std::string_view path) {
    if (!platform::is_system_path(path)) {
        return {std::nullopt, "Could not open file : " +
                                  std::make_error_code(std::errc::invalid_argument).message()};
    }
    const fs::path file = platform::fs_path(path);
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return {std::nullopt, "Could not open file : " + errno_or(std::errc::io_error).message()};
    }
    // POSIX opens a folder for reading; answer as the systems that refuse it do.
    std::error_code ignored;
    if (fs::is_directory(file, ignored)) {
        return {std::nullopt, "Could not open file : " +
                                  std::make_error_code(std::errc::is_a_directory).message()};
    }
    std::string bytes;
    std::error_code size_error;
    const auto size = fs::file_size(file, size_error);
    if (!size_error) bytes.reserve(size);
    // A small file needs no large chunk: one read gives it whole and the next finds its end.
    const std::size_t chunk_size =
        size_error ? kReadChunk : std::clamp<std::size_t>(size + 1, 4096, kReadChunk);
    std::string chunk(chunk_size, '\0');
    errno = 0;
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
        bytes.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        return {std::nullopt, "Could not read file : " + errno_or(std::errc::io_error).message()};
    }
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
