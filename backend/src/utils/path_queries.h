// Questions about paths that need the file system, and the current user's data folders. Paths are
// used as given: callers that must resolve a stored path do so first.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace nex {

/// Whether the file system returns metadata for `path`, following links: false for a missing
/// entry, a broken link or an entry whose metadata cannot be read. The native existence test.
bool path_exists(std::string_view path);
/// Whether `path` names a folder or a link to one; false for every failure.
bool is_directory(std::string_view path);
/// Whether `path` names a regular file or a link to one; false for every failure.
bool is_file(std::string_view path);
/// Whether `path` names a folder whose listing holds no entry; false for every failure.
bool is_empty(std::string_view path);

/// The value of APPDATA, the roaming application-data folder (elsewhere than on Windows, when it is
/// unset: $XDG_CONFIG_HOME, else ~/.config). Absent when it is unset or not valid Unicode, with
/// "Could not find APPDATA directory : <reason>" on standard error.
std::optional<std::string> get_appdata(platform::Platform& os);
/// The same for LOCALAPPDATA, the local application-data folder ($XDG_DATA_HOME, else
/// ~/.local/share).
std::optional<std::string> get_localappdata(platform::Platform& os);

}  // namespace nex
