// The command line of a Windows process: the one way arguments are quoted, kept free of system
// headers so that its rules are tested on every build.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nex::platform {

/// `argument` quoted so that the C runtime's parser (CommandLineToArgvW) reads it back unchanged:
/// quotes only when needed (empty, blank, tab, line feed, vertical tab or `"`), backslashes doubled
/// only before a quote, including the closing one.
std::string quote_argument(std::string_view argument);

/// `program` then each of `args`, each quoted by quote_argument, separated by one blank.
std::string build_command_line(std::string_view program, const std::vector<std::string>& args);

}  // namespace nex::platform
