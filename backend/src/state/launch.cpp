/*
 * Starts an application's executable on a project and turns what happened into one text.
 * open_project drives the rest: it settles the project path, lets the cache prepare the
 * executable, refreshes the configuration folder for type OL, builds the arguments, prints the
 * command and hands over to run_executable. The copy comes before the test for the configuration
 * folder, because it may be what creates it. That folder is shared on disk with other launches,
 * which may be filling it at the same moment.
 */
#include "state/launch.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "platform/error_report.h"
#include "platform/standard_output.h"
#include "state/app_config.h"
#include "state/config_files.h"
#include "state/roots.h"
#include "utils/copy_file.h"
#include "utils/encoding.h"
#include "utils/partial_copy.h"
#include "utils/path.h"
#include "utils/path_queries.h"
#include "utils/tree_copy.h"

namespace nex {
namespace {

namespace fs = std::filesystem;

// The characters of Unicode's White_Space property, in UTF-8.
constexpr std::array<std::string_view, 25> kWhiteSpace{
    "\t",           "\n",           "\v",           "\f",           "\r",           " ",
    "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82",
    "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88",
    "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F",
    "\xE3\x80\x80"};

// Shrinks a view from both ends and copies once at the end. Characters are matched whole, so a
// multi-byte space goes in one piece. Text made of white space alone gives an empty string.
std::string trim_white_space(std::string_view text) {
    const auto strip = [](auto&& has, auto&& drop) {
        // One pass over the table is not enough, as dropping one character may uncover another
        // that was already tested. With a space, a tab and "x", the first pass finds no tab in
        // front and drops the space, the second drops the tab, and the third drops nothing and
        // ends the loop.
        for (bool again = true; again;) {
            again = false;
            for (const auto space : kWhiteSpace) {
                if (has(space)) {
                    drop(space.size());
                    again = true;
                }
            }
        }
    };
    strip([&](std::string_view s) { return text.starts_with(s); },
          [&](std::size_t n) { text.remove_prefix(n); });
    strip([&](std::string_view s) { return text.ends_with(s); },
          [&](std::size_t n) { text.remove_suffix(n); });
    return std::string(text);
}

// Works byte by byte and adds no quotes of its own; list_debug_form puts them around the result.
// Bytes of other multi-byte characters pass through unchanged, so readable non-ASCII names stay
// readable.
void append_escaped(std::string& out, std::string_view item) {
    static constexpr char kHex[] = "0123456789abcdef";
    const auto escape_code = [&out](unsigned code) {
        out += "\\u{";
        if (code >= 0x10) out += kHex[code >> 4];
        out += kHex[code & 0x0F];
        out += '}';
    };
    for (std::size_t i = 0; i < item.size(); ++i) {
        const auto byte = static_cast<unsigned char>(item[i]);
        switch (byte) {
            case '\\':
                out += "\\\\";
                continue;
            case '"':
                out += "\\\"";
                continue;
            case '\t':
                out += "\\t";
                continue;
            case '\r':
                out += "\\r";
                continue;
            case '\n':
                out += "\\n";
                continue;
            case '\0':
                out += "\\0";
                continue;
            default:
                break;
        }
        // The cases above continue the outer loop, so tab, line feed, carriage return and NUL have
        // their short forms already and do not get here.
        if (byte < 0x20 || byte == 0x7F) {
            escape_code(byte);
        } else if (byte == 0xC2 && i + 1 < item.size() &&
                   static_cast<unsigned char>(item[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(item[i + 1]) <= 0x9F) {
            escape_code(static_cast<unsigned char>(item[++i]));  // a C1 control character
        } else {
            out += item[i];
        }
    }
}

}  // namespace

// What does not apply to the type is dropped silently: for FX both flags and the configuration
// path are ignored, leaving "-p" and the project.
std::vector<std::string> launch_arguments(AppTypes app, std::string project, bool create,
                                          bool show_startup,
                                          const std::optional<std::string>& ostrel_config) {
    std::vector<std::string> args{"-p", std::move(project)};
    if (app == AppTypes::KV || app == AppTypes::KVM) {
        if (create) args.emplace_back("-n");
        if (show_startup) args.emplace_back("-cw");
    }
    if (app == AppTypes::OL && ostrel_config) {
        args.emplace_back("-c");
        args.push_back(*ostrel_config);
    }
    return args;
}

void copy_folder_content(std::string_view libraries, std::string_view config) {
    // What a launch killed while copying left beside the folder goes, whether or not the folder
    // was made since.
    if (const auto parent = parent_of(config))
        remove_abandoned_partial_copies(platform::fs_path(*parent));
    // A launch beside this one may make the folder meanwhile: its whole copy is kept, and the
    // files are brought into it as into any existing folder.
    if (!path_exists(config) &&
        copy_folder_into_place(libraries, config) != PlacedCopy::AlreadyThere) {
        // Every outcome but AlreadyThere ends the work here, so the loop below runs just for a
        // folder that was there before or that another launch put in place.
        return;
    }
    std::error_code error;
    fs::directory_iterator listing(platform::fs_path(libraries), error);
    // The error is tested before the iterator is used: a folder that cannot be opened gives no
    // round at all, and a failing increment ends the loop with the files copied so far kept.
    for (const fs::directory_iterator end; !error && listing != end; listing.increment(error)) {
        std::error_code unreadable;
        // is_regular_file follows links, so a link to a file would pass it; is_symlink looks at
        // the entry itself and rules it out.
        if (!listing->is_regular_file(unreadable) || listing->is_symlink(unreadable) || unreadable)
            continue;
        // The result is not looked at, so one file that fails does not keep the others from being
        // copied.
        copy_file(platform::path_text(listing->path()),
                  join_path(config, platform::path_text(listing->path().filename())));
    }
}

std::string list_debug_form(const std::vector<std::string>& items) {
    std::string out = "[";
    for (const auto& item : items) {
        // A length of 1 means that just the opening bracket is there. The quotes count too, so an
        // empty first item still gets its separator: ["", "a"].
        if (out.size() > 1) out += ", ";
        out += '"';
        append_escaped(out, item);
        out += '"';
    }
    return out + "]";
}

// Output and failures come back through the same string, told apart by their wording alone. How
// the program exited is not looked at: once it has started, what it wrote decides the answer.
std::string run_executable(platform::Platform& os, const std::string& program,
                           const std::vector<std::string>& args) {
    // The system reads every text up to a NUL only: the program would start on other arguments.
    const bool whole = platform::is_system_path(program) &&
                       std::all_of(args.begin(), args.end(), [](const std::string& arg) {
                           return platform::is_system_path(arg);
                       });
    platform::SpawnOptions options;
    options.capture_output = true;
    auto run = whole ? os.spawn(program, args, options) : platform::SpawnResult{};
    // spawn was not called in this case, so the reason is filled in with the system's wording for
    // an invalid argument.
    if (!whole) run.error = std::make_error_code(std::errc::invalid_argument).message();
    if (!run.started) {
        const std::string text = "Failed to execute process : " + run.error;
        report_error(text);
        return text;
    }
    // A single bad sequence replaces the whole output with this message; no part of the text
    // before it is returned.
    if (const auto index = first_invalid_utf8(run.output)) {
        return "Could not resolve output : invalid utf-8 sequence from index " +
               std::to_string(*index);
    }
    return run.output;
}

std::string open_project(const AppState& state, platform::Platform& os, ExecutableCache& cache,
                         std::string_view project_path, const Executable& exec, bool show_startup,
                         bool create) {
    // Paths leave the program as the system reads them.
    const auto as_system = [](const std::string& path) {
        // When the system has no form for the path, the text stays as it is, and run_executable
        // tests it again before anything is started.
        return platform::system_path_text(path).value_or(path);
    };
    const std::string project =
        as_system(trim_white_space(resolve_relative_path(state, project_path)));
    // From here on the type, version and path are taken from the prepared executable, not from the
    // one passed in.
    const Executable prepared = cache.prepare_launch(exec);
    std::optional<std::string> ostrel_config;
    if (prepared.app_id == AppTypes::OL) {
        const std::string config = get_app_config_path(state, AppTypes::OL, prepared.version);
        const std::string libraries = get_libraries_folder(state);
        if (path_exists(libraries)) copy_folder_content(libraries, config);
        // Tested whether or not a copy took place: an existing configuration folder is passed on
        // even when there is no libraries folder.
        if (path_exists(config)) ostrel_config = as_system(config);
    }
    const auto args =
        launch_arguments(prepared.app_id, project, create, show_startup, ostrel_config);
    const std::string program = as_system(prepared.diskpath);
    // Printed before the start, because run_executable returns no earlier than the program's end.
    print_line(program + " : " + list_debug_form(args));
    return run_executable(os, program, args);
}

}  // namespace nex
