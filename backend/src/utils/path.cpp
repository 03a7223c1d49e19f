/*
 * Takes paths apart and rebuilds them as text, without looking at the file system. One step finds
 * the prefix and root of a path, a second lists the names after them, and normalizing, joining and
 * taking parents build on these two. Both `\` and `/` separate names on input in either syntax;
 * the syntax decides which prefixes exist and which separator is written. Placeholders, upper-case
 * names in angle brackets, are handled apart from this, and resolve_path brings both sides
 * together.
 */
#include "utils/path.h"

#include <algorithm>

namespace nex {
namespace {

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

bool is_ascii_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::size_t name_end(std::string_view path, std::size_t from) {
    while (from < path.size() && !is_separator(path[from])) ++from;
    return from;
}

enum class PrefixKind { None, Drive, Network, Device };

/// How a path begins: the prefix (a drive or a device in Windows syntax, a network share in
/// both) and the root separator after it.
struct Head {
    PrefixKind kind = PrefixKind::None;
    std::size_t prefix_end = 0;
    std::size_t root_end = 0;  ///< prefix_end, plus one when a root separator follows.

    bool has_root() const { return root_end > prefix_end; }
};

// In Windows syntax `C:\x` gives a Drive with prefix_end 2 and root_end 3, and `C:x` the same
// prefix without a root. `\\srv\share\x` gives a Network prefix with prefix_end 11 and root_end
// 12.
Head read_head(std::string_view path, PathSyntax syntax) {
    const bool windows = syntax == PathSyntax::Windows;
    Head head;
    if (windows && path.size() >= 2 && is_ascii_letter(path[0]) && path[1] == ':') {
        head = {PrefixKind::Drive, 2};
    } else if (path.size() >= 2 && is_separator(path[0]) && is_separator(path[1])) {
        // Tested before the share, or `\\?\C:\x` would be read as the share `C:` on a server named
        // `?`.
        if (windows && path.size() >= 4 && (path[2] == '.' || path[2] == '?') &&
            is_separator(path[3])) {
            head = {PrefixKind::Device, name_end(path, 4)};
        } else {
            std::size_t server_end = name_end(path, 2);
            // Server and share must both be there. `\\srv` alone gets no prefix and reads as a
            // root followed by the name srv.
            if (server_end > 2 && server_end < path.size()) {
                std::size_t share_end = name_end(path, server_end + 1);
                if (share_end > server_end + 1) head = {PrefixKind::Network, share_end};
            }
        }
    }
    head.root_end = head.prefix_end;
    if (head.root_end < path.size() && is_separator(path[head.root_end])) ++head.root_end;
    return head;
}

/// The names after the head, without empty ones and `.`, as views into the path.
std::vector<std::string_view> names_of(std::string_view path, std::size_t from) {
    std::vector<std::string_view> names;
    if (from < path.size())
        names.reserve(1 + std::count_if(path.begin() + from, path.end(), is_separator));
    while (from < path.size()) {
        std::size_t end = name_end(path, from);
        std::string_view name = path.substr(from, end - from);
        if (!name.empty() && name != ".") names.push_back(name);
        // May go one past the end of the path, which ends the loop just as well.
        from = end + 1;
    }
    return names;
}

/// Where the extension of `name` begins (its last dot), npos when it has none.
std::size_t extension_dot(std::string_view name) {
    std::size_t dot = name.rfind('.');
    // A leading dot belongs to the name: `.profile` has no extension, while `a.` has an empty one.
    return dot == 0 ? std::string_view::npos : dot;
}

// `from` must not be empty: it would be found at the same place again and the loop would not end.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t start = 0;
    for (std::size_t at = text.find(from); at != std::string_view::npos;
         at = text.find(from, start)) {
        out.append(text.substr(start, at - start)).append(to);
        start = at + from.size();
    }
    out.append(text.substr(start));
    return out;
}

/// The first placeholder at or after `from`: its start and one past its `>`.
std::optional<std::pair<std::size_t, std::size_t>> find_placeholder(std::string_view path,
                                                                    std::size_t from) {
    for (std::size_t i = path.find('<', from); i != std::string_view::npos;
         i = path.find('<', i + 1)) {
        // Only A to Z may stand between the brackets. After a mismatch the search goes on at the
        // next `<`, so `<a<ROOT>` still yields `<ROOT>`.
        std::size_t j = i + 1;
        while (j < path.size() && path[j] >= 'A' && path[j] <= 'Z') ++j;
        if (j < path.size() && path[j] == '>') return std::pair{i, j + 1};
    }
    return std::nullopt;
}

}  // namespace

char path_separator(PathSyntax syntax) {
    return syntax == PathSyntax::Windows ? '\\' : '/';
}

bool is_absolute_path(std::string_view path, PathSyntax syntax) {
    Head head = read_head(path, syntax);
    switch (head.kind) {
        case PrefixKind::Drive:
            return head.has_root();
        case PrefixKind::Network:
        case PrefixKind::Device:
            return true;
        case PrefixKind::None:
            // A Windows path such as `\x` has a root but names no drive, so it is not absolute.
            return syntax == PathSyntax::Posix && head.has_root();
    }
    return false;
}

// In Windows syntax `C:/a/./b/../c` becomes `C:\a\c`. A `..` with no name left to drop disappears,
// at a root as well as in a relative path, so the result can be empty.
std::string normal_form(std::string_view path, PathSyntax syntax) {
    Head head = read_head(path, syntax);
    const std::vector<std::string_view> names = names_of(path, head.root_end);
    std::vector<std::string_view> kept;
    kept.reserve(names.size());
    for (std::string_view name : names) {
        if (name != "..") {
            kept.push_back(name);
        } else if (!kept.empty()) {
            kept.pop_back();
        }
    }
    const char separator = path_separator(syntax);
    std::string out;
    out.reserve(path.size() + 2);  // at most the path, and the `.` and separator put before a drive
    out.append(path.substr(0, head.prefix_end));
    // Windows keeps the prefix as written; the only Posix one, a network share, takes `/` too.
    if (syntax == PathSyntax::Posix) std::replace(out.begin(), out.end(), '\\', separator);
    if (head.has_root()) out += separator;
    // A relative path whose first name looks like a drive (.\C:\x) would read as that drive.
    if (head.kind == PrefixKind::None && !head.has_root() && !kept.empty() &&
        read_head(kept.front(), syntax).kind == PrefixKind::Drive) {
        out.append(".").append(1, separator);
    }
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0) out += separator;
        out.append(kept[i]);
    }
    return out;
}

std::string join_path(std::string_view folder, std::string_view path, PathSyntax syntax) {
    Head head = read_head(path, syntax);
    // A path with its own prefix replaces the folder, even one without a root such as `C:x`.
    if (head.kind != PrefixKind::None) return std::string{path};
    if (head.has_root() && syntax == PathSyntax::Posix) return std::string{path};
    if (head.has_root()) {
        // A rooted Windows path keeps only the folder's prefix: `D:\a` and `\x` give `D:\x`.
        std::string out{folder.substr(0, read_head(folder, syntax).prefix_end)};
        return out.append(path);
    }
    std::string out{folder};
    // An empty folder gets no separator, which would turn a relative path into a rooted one.
    if (!folder.empty() && !is_separator(folder.back())) out += path_separator(syntax);
    return out.append(path);
}

std::string join_names(std::string_view folder, const std::vector<std::string_view>& names,
                       PathSyntax syntax) {
    std::string out{folder};
    for (std::string_view name : names) out = join_path(out, name, syntax);
    return out;
}

// `C:\a\b` gives `C:\a`, and `C:\a` gives `C:\`. A lone `a` gives an empty text, unlike a path
// without names, which has no parent at all. A `..` counts as a name and is not resolved.
std::optional<std::string> parent_of(std::string_view path, PathSyntax syntax) {
    Head head = read_head(path, syntax);
    std::vector<std::string_view> names = names_of(path, head.root_end);
    if (names.empty()) return std::nullopt;
    if (names.size() == 1) return std::string{path.substr(0, head.root_end)};
    std::string_view before_last = names[names.size() - 2];
    // The names are views into `path`, so the pointer difference is a position in it. Cutting
    // there also drops what follows the name: `/a/./b/` gives `/a`.
    return std::string{path.substr(0, before_last.data() + before_last.size() - path.data())};
}

std::optional<std::string> last_name(std::string_view path, PathSyntax syntax) {
    std::vector<std::string_view> names = names_of(path, read_head(path, syntax).root_end);
    // What a final `..` stands for depends on the names before it, so it is not given as a name.
    if (names.empty() || names.back() == "..") return std::nullopt;
    return std::string{names.back()};
}

std::optional<std::string> file_stem(std::string_view path, PathSyntax syntax) {
    std::optional<std::string> name = last_name(path, syntax);
    if (!name) return std::nullopt;
    // Without an extension the position is npos, and substr then takes the whole name.
    return name->substr(0, extension_dot(*name));
}

std::optional<std::string> file_extension(std::string_view path, PathSyntax syntax) {
    std::optional<std::string> name = last_name(path, syntax);
    if (!name) return std::nullopt;
    std::size_t dot = extension_dot(*name);
    if (dot == std::string::npos) return std::nullopt;
    return name->substr(dot + 1);
}

PathParts split_path(std::string_view path, PathSyntax syntax) {
    Head head = read_head(path, syntax);
    return {path.substr(0, head.prefix_end), head.has_root(), names_of(path, head.root_end)};
}

bool has_placeholder(std::string_view path) {
    return find_placeholder(path, 0).has_value();
}

// Takes the text between the first two angle brackets of either kind: in `<ROOT>\a` they stand at
// 0 and 5, which gives ROOT.
std::optional<std::string_view> placeholder_root_name(std::string_view path) {
    std::size_t open = path.find_first_of("<>");
    if (open == std::string_view::npos) return std::nullopt;
    std::size_t close = path.find_first_of("<>", open + 1);
    if (close == std::string_view::npos) return std::nullopt;
    return path.substr(open + 1, close - open - 1);
}

// Every placeholder gets the same folder, whatever its name. The inserted text is not searched
// again, so a folder that contains a placeholder cannot cause a loop.
std::string replace_placeholders(std::string_view path, std::string_view folder) {
    std::string out;
    std::size_t start = 0;
    while (auto found = find_placeholder(path, start)) {
        out.append(path.substr(start, found->first - start)).append(folder);
        start = found->second;
    }
    out.append(path.substr(start));
    return out;
}

std::string resolve_path(std::string_view path, const std::optional<std::string>& exec_folder,
                         const RootLookup& root_folder, PathSyntax syntax) {
    // Comes first, so an absolute path is only normalized and a placeholder inside it stays.
    if (is_absolute_path(path, syntax)) return normal_form(path, syntax);
    if (has_placeholder(path)) {
        std::optional<std::string_view> name = placeholder_root_name(path);
        // An empty RootLookup would throw when called, so it is tested before.
        std::optional<std::string> folder = name && root_folder ? root_folder(*name) : std::nullopt;
        // A replaced path is not normalized, and one whose root is unknown comes back unchanged.
        return folder ? replace_placeholders(path, *folder) : std::string{path};
    }
    if (!exec_folder) return normal_form(path, syntax);
    return normal_form(join_path(*exec_folder, path, syntax), syntax);
}

std::string shortest_root_form(std::string_view path, std::string resolved,
                               const std::vector<NamedFolder>& roots) {
    std::string best = std::move(resolved);
    for (const NamedFolder& root : roots) {
        if (root.folder.empty()) continue;  // would match everywhere; roots are never empty
        std::string placeholder = "<" + std::string{root.name} + ">";
        std::string candidate = replace_all(path, root.folder, placeholder);
        // For the path `C:\apps\x`, a root R at `C:\apps` gives `<R>\x`, 5 characters instead of
        // 9. On equal length the earlier form stays, so the order of the roots matters.
        if (candidate.size() < best.size()) best = std::move(candidate);
    }
    return best;
}

// With Posix separators `/p/target/debug` gives `/p/` and `/p/target/debug/deps` gives
// `/p/backend`; other folders pass unchanged.
std::string dev_layout_folder(std::string_view folder, PathSyntax syntax) {
    const std::string debug = std::string{"target"} + path_separator(syntax) + "debug";
    const std::string deps = debug + path_separator(syntax) + "deps";
    if (folder.ends_with(debug)) return replace_all(folder, debug, "");
    if (folder.ends_with(deps)) return replace_all(folder, deps, "backend");
    return std::string{folder};
}

std::optional<std::string> exec_dir_of(std::string_view executable, PathSyntax syntax) {
    std::optional<std::string> folder = parent_of(executable, syntax);
    // An executable given as a bare name has an empty parent, which tells no folder.
    if (!folder || folder->empty()) return std::nullopt;
    return dev_layout_folder(*folder, syntax);
}

// A name that passes holds no separator, drive or placeholder, so join_path puts it directly below
// the folder.
bool is_plain_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("\\/:<>") == std::string_view::npos;
}

}  // namespace nex
