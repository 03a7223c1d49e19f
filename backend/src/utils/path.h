// The lexical rules of paths: normal form, joining, parent, stem and root placeholders. Pure text
// functions, never looking at the disk, for both path syntaxes: the launcher's stored paths are
// Windows paths, and the Windows rules hold (and are checked) on every build.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nex {

/// Windows: drive, network (\\server\share) and device (\\.\, \\?\) prefixes, `\` written.
/// Posix: `/` root, network (//server/share) prefix, `/` written. Both read `\` and `/` as
/// separators, so a path stored on Windows (<PROJECTS>\Site A\P1) keeps its meaning elsewhere.
enum class PathSyntax { Windows, Posix };

#ifdef _WIN32
inline constexpr PathSyntax kHostSyntax = PathSyntax::Windows;
#else
inline constexpr PathSyntax kHostSyntax = PathSyntax::Posix;
#endif

/// The separator that `syntax` writes.
char path_separator(PathSyntax syntax = kHostSyntax);

/// Windows: a drive with a separator (C:\), a network prefix with non-empty server and share, or a
/// device prefix. Posix: a leading separator. Everything else, placeholders included, is relative.
bool is_absolute_path(std::string_view path, PathSyntax syntax = kHostSyntax);

/// The prefix (as written in Windows syntax, with `/` in Posix syntax), the root separator, then
/// the names without empty ones and `.`, each `..` folded into the name before it (dropped at the
/// top), joined with the syntax's separator.
std::string normal_form(std::string_view path, PathSyntax syntax = kHostSyntax);

/// `folder`, a separator unless it already ends with one (or is empty), then `path`. A `path`
/// with its own prefix replaces the folder; one with a root but no prefix keeps only the folder's
/// prefix (Posix: any rooted `path` replaces the folder). Not brought to normal form.
std::string join_path(std::string_view folder, std::string_view path,
                      PathSyntax syntax = kHostSyntax);
/// `folder` joined with each of `names` in turn.
std::string join_names(std::string_view folder, const std::vector<std::string_view>& names,
                       PathSyntax syntax = kHostSyntax);

/// `path` without its last name and the separators before it, the root separator excepted
/// (C:\a gives C:\). Absent when no name is left to remove (C:\, C:, \\server\share, "").
std::optional<std::string> parent_of(std::string_view path, PathSyntax syntax = kHostSyntax);
/// The last name (a trailing separator ignored). Absent when it is `..` or there is none (C:\).
std::optional<std::string> last_name(std::string_view path, PathSyntax syntax = kHostSyntax);
/// The last name without its last extension (.profile is its own stem). Absent when the last name
/// is `..` or there is none. A trailing separator is ignored.
std::optional<std::string> file_stem(std::string_view path, PathSyntax syntax = kHostSyntax);
/// The text after the last dot of the last name; absent without a dot, or when the name begins
/// with its only dot (.profile has none).
std::optional<std::string> file_extension(std::string_view path, PathSyntax syntax = kHostSyntax);

/// A path as the lexical rules read it: its prefix as written (Windows: C:, \\server\share or a
/// device prefix; empty without one), whether a root separator follows, and the names after it
/// without empty ones and `.` (`..` kept: bring the path to normal form first to fold them).
struct PathParts {
    std::string_view prefix;
    bool rooted = false;
    std::vector<std::string_view> names;
};
PathParts split_path(std::string_view path, PathSyntax syntax = kHostSyntax);

/// Whether any part of `path` is a root placeholder: `<`, upper-case letters A to Z, `>`.
bool has_placeholder(std::string_view path);
/// The text between the first angle bracket of `path` (`<` or `>`) and the next one; absent
/// without two brackets.
std::optional<std::string_view> placeholder_root_name(std::string_view path);
/// Every placeholder of `path`, left to right without overlap, replaced by `folder` literally.
std::string replace_placeholders(std::string_view path, std::string_view folder);

/// A root's folder by name; absent for an unknown name.
using RootLookup = std::function<std::optional<std::string>(std::string_view name)>;

/// The stored-path resolution: an absolute path in normal form; a relative path with a placeholder
/// with every placeholder replaced by the folder of the root it names first (unchanged when that
/// root has no folder), not brought to normal form; any other path joined to `exec_folder` and in
/// normal form (the path's own normal form without an executable folder).
std::string resolve_path(std::string_view path, const std::optional<std::string>& exec_folder,
                         const RootLookup& root_folder, PathSyntax syntax = kHostSyntax);

/// A root's name and folder, as the shortest-form rule reads them.
struct NamedFolder {
    std::string_view name;
    std::string_view folder;
};

/// The shortest (in bytes) of `resolved` and, for each root in order, `path` as given with every
/// occurrence of the root's folder replaced by `<NAME>`. Ties keep the earlier answer.
std::string shortest_root_form(std::string_view path, std::string resolved,
                               const std::vector<NamedFolder>& roots);

/// The development layout: a folder ending with target/debug loses every occurrence of it (the
/// separator before it stays); else one ending with target/debug/deps has every occurrence
/// replaced by "backend"; else the folder unchanged. Case-sensitive, in the syntax's separator.
std::string dev_layout_folder(std::string_view folder, PathSyntax syntax = kHostSyntax);
/// The executable folder of the executable at `executable`: its parent with the development
/// layout applied; absent when it has no parent.
std::optional<std::string> exec_dir_of(std::string_view executable,
                                       PathSyntax syntax = kHostSyntax);

/// Whether `name` is one plain folder name: not empty, not `.` or `..`, no `\`, `/` or `:`, and no
/// angle bracket (which could make it a root placeholder).
bool is_plain_name(std::string_view name);

}  // namespace nex
