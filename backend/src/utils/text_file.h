// Whole text files read in whatever encoding they were saved in, and written safely: the shared
// files, the configuration files, the project files and the CSV exports. Paths are bridge texts
// used as given: callers that hold stored paths resolve them first.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "utils/encoding.h"

namespace nex {

/// A file's text, or the failure text when it could not be read.
struct TextRead {
    std::optional<std::string> text;
    std::string error;  ///< "Could not open file : <reason>" or "Could not read file : <reason>".
    /// The encoding the text was decoded with: windows-1252 only when UTF-8 failed, which a
    /// caller that writes the text back in UTF-8 may want to tell its user.
    TextEncoding encoding = TextEncoding::Utf8;
};

/// Reads the file at `path` whole and decodes it: a byte-order mark (UTF-8, UTF-16LE, UTF-16BE)
/// decides and is removed; else UTF-8, and when that meets a malformed sequence, windows-1252
/// (announced on standard error). A text is answered whenever the bytes could be read; malformed
/// sequences that remain are U+FFFD (also announced).
TextRead read_text_file(std::string_view path);

/// Replaces the content of the file at `resolved_path` with `content` (UTF-8; windows-1252 for a
/// name whose extension is exactly "csv"), creating the file and its missing folders. The new
/// content goes to a temporary file beside it that then takes its place, so the file holds the
/// old content or the new one, never a part. A CSV content with a character that windows-1252
/// lacks writes nothing. True when the whole content is in place; failures of creation and
/// encoding are explained on standard error.
bool write_file(std::string_view resolved_path, std::string_view content);

/// The texts of the files of `resolved_paths` that exist, in order, each followed by "\r\n".
/// A file that exists but cannot be read is skipped with a line on standard error. Never fails.
std::string get_conf_data(const std::vector<std::string>& resolved_paths);

}  // namespace nex
