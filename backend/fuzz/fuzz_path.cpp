// The lexical path rules on any text, in both syntaxes. The input is a path, then (after a NUL)
// a folder that plays the executable folder and every root. Besides never crashing: the normal
// form is stable and keeps the path's prefix and root (so a relative path stays relative), the
// parent and the last name are parts of the path, and the shortest root form is never longer
// than the resolved path.
#include <cstdlib>
#include <string>
#include <string_view>

#include "utils/path.h"

namespace {

using nex::PathSyntax;

void check(bool holds) {
    if (!holds) std::abort();
}

// The prefix as normal form writes it: as written in Windows syntax, with `/` in Posix syntax.
std::string written_prefix(std::string_view path, PathSyntax syntax) {
    std::string prefix{nex::split_path(path, syntax).prefix};
    if (syntax == PathSyntax::Posix) {
        for (char& c : prefix) c = c == '\\' ? '/' : c;
    }
    return prefix;
}

void check_normal_form(std::string_view path, PathSyntax syntax) {
    const std::string normal = nex::normal_form(path, syntax);
    check(nex::normal_form(normal, syntax) == normal);
    check(nex::is_absolute_path(normal, syntax) == nex::is_absolute_path(path, syntax));
    check(written_prefix(normal, syntax) == written_prefix(path, syntax));
    check(nex::split_path(normal, syntax).rooted == nex::split_path(path, syntax).rooted);
}

void check_names(std::string_view path, PathSyntax syntax) {
    if (const auto parent = nex::parent_of(path, syntax)) {
        check(parent->size() < path.size() && path.starts_with(*parent));
    }
    const auto name = nex::last_name(path, syntax);
    if (name) check(!name->empty() && name->find_first_of("\\/") == std::string::npos);
    const auto stem = nex::file_stem(path, syntax);
    check(stem.has_value() == name.has_value());
    if (stem) check(name->starts_with(*stem));
    if (const auto extension = nex::file_extension(path, syntax)) {
        check(name && name->ends_with("." + *extension));
    }
}

void check_roots(std::string_view path, std::string_view folder, PathSyntax syntax) {
    const nex::RootLookup lookup = [&](std::string_view) { return std::string{folder}; };
    const std::string resolved = nex::resolve_path(path, std::string{folder}, lookup, syntax);
    (void)nex::resolve_path(path, std::nullopt, lookup, syntax);
    const std::vector<nex::NamedFolder> roots{{"PROJECTS", folder}, {"APP", "x"}};
    check(nex::shortest_root_form(path, resolved, roots).size() <= resolved.size());
    (void)nex::join_path(folder, path, syntax);
    (void)nex::exec_dir_of(path, syntax);
}

void check_placeholders(std::string_view path, std::string_view folder) {
    const bool has = nex::has_placeholder(path);
    if (!has) check(nex::replace_placeholders(path, folder) == path);
    if (has) check(nex::placeholder_root_name(path).has_value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto split = input.find('\0');
    const std::string_view path = input.substr(0, split);
    const std::string_view folder =
        split == std::string_view::npos ? std::string_view{} : input.substr(split + 1);
    for (auto syntax : {PathSyntax::Windows, PathSyntax::Posix}) {
        check_normal_form(path, syntax);
        check_names(path, syntax);
        check_roots(path, folder, syntax);
    }
    check_placeholders(path, folder);
    (void)nex::is_plain_name(path);
    return 0;
}
