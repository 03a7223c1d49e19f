// Whole text files read in whatever encoding they were saved in and written in place safely, and
// the copies, fingerprints and removals of files and folder trees. Paths are bridge texts used as
// given: callers that hold stored paths resolve them first.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace nex {

/// A file's text, or the failure text when it could not be read.
struct TextRead {
    std::optional<std::string> text;
    std::string error;  ///< "Could not open file : <reason>" or "Could not read file : <reason>".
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

/// Copies the file `source` to `destination`, replacing a file there and creating the missing
/// folders above it. False on failure, explained on standard error.
bool copy_file(std::string_view source, std::string_view destination);

/// The length of content that a running copy_folder has written, for another thread to read while
/// it runs. Files below a copied folder whose name `counts` refuses, at any depth, are left out.
struct CopyCounter {
    std::function<bool(std::string_view folder_name)> counts;
    std::atomic<std::uint64_t> bytes{0};
};

/// Copies the file or folder tree `resolved_source` to `destination`, which must not exist yet;
/// its missing parent folders are created. False without a message when the source does not
/// exist; false with the reason on standard error when the copy is refused (destination exists,
/// destination inside the source) or any entry could not be copied, one line per entry, and then
/// the partial destination is removed. Links are copied as what they point to; a link that would
/// make the copy endless is a failed entry. `counter` (when given) grows as content is written.
bool copy_folder(std::string_view resolved_source, std::string_view destination,
                 CopyCounter* counter = nullptr);

/// Copies the picture `picture_path` (a file) into `root_folder` under its own name, or under the
/// name's stem followed by _1, _2... when the name is taken. The new file's full path; absent when
/// there is no root folder, the picture is not a file, its name lacks a stem or an extension, or
/// the copy failed (explained on standard error).
std::optional<std::string> copy_image_into_root(std::string_view picture_path,
                                                std::optional<std::string> root_folder);

/// The SHA-256 of the file's content as 64 lower-case hexadecimal digits, read in pieces; absent
/// when the file cannot be read (missing, a folder, no access), without a message.
std::optional<std::string> hash_file(std::string_view path);

/// Removes the file (or link) at `path`. False for any failure, a missing entry or a folder,
/// without a message.
bool delete_file(std::string_view path);

/// Removes the folder `path` with everything below it (links removed, never followed). The error
/// when something could not be removed; none when it is gone, or was never there.
std::error_code remove_folder(std::string_view path);

/// One entry of a folder's listing.
struct FolderEntry {
    std::string name;  ///< The entry's own name, UTF-8.
    std::string path;  ///< The listed folder's path joined with the name, as text.
};

/// NTFS name order: compared without regard to case first, then as written.
bool ntfs_name_less(std::string_view a, std::string_view b);

/// The entries of `folder` (used as given) in NTFS name order; absent when it cannot be listed.
std::optional<std::vector<FolderEntry>> list_folder(std::string_view folder);

/// The steps of this file layer that a test can make fail (the tests run as root, so permissions
/// cannot).
enum class FileStep {
    Write,      ///< The new content was written to the temporary file, not yet in place.
    CopyEntry,  ///< One entry below a source folder is about to be copied.
    Remove,     ///< A folder tree is about to be removed.
    Measure,    ///< A folder is about to be listed for its size.
};

/// Sees each step with the path it acts on; a non-zero error makes that step fail with it.
using FileFault = std::function<std::error_code(FileStep step, std::string_view path)>;

/// The error that the installed fault gives `step` on `path`; none without a fault. The modules of
/// the file layer ask it before each step.
std::error_code injected_file_fault(FileStep step, std::string_view path);

/// Installs `fault` for the life of the object; tests only.
class ScopedFileFault {
public:
    explicit ScopedFileFault(FileFault fault);
    ~ScopedFileFault();
    ScopedFileFault(const ScopedFileFault&) = delete;
    ScopedFileFault& operator=(const ScopedFileFault&) = delete;

private:
    FileFault fault_;
    const FileFault* previous_;
};

}  // namespace nex
