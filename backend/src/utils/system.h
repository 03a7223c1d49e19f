// Facts about the program, the machine and the user, and the two ways out to the desktop
// (a folder in the file manager, a link in its handler).
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace nex {

/// The program's version, "major.minor.patch".
std::string get_version();

/// "fr" or "en": the first preferred language whose tag begins with exactly one of them; "en"
/// when none does.
std::string get_locale(platform::Platform& os);

/// Whether the variable IS_GITHUB is exactly "true".
bool is_github(platform::Platform& os);

/// The account name of the current user; "unknown" when it cannot be read.
std::string get_username(platform::Platform& os);

/// Whether the user name is one of `admins_ids`, both lower-cased with full Unicode case mapping
/// and otherwise compared exactly.
bool check_admin(platform::Platform& os, const std::vector<std::string>& admins_ids);

/// Shows `resolved_path` (already resolved by the caller) in the file manager: the parent folder
/// of an existing file, else the path itself. Does not wait; a failure goes to standard error.
void open_explorer(platform::Platform& os, const std::string& resolved_path);

/// Hands `link` whole to the system's handler for links, without a command interpreter. Does not
/// wait; a failure goes to standard error.
void open_link(platform::Platform& os, const std::string& link);

}  // namespace nex
