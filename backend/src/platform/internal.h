// What the platform files share among themselves; nothing outside this folder includes it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace nex::platform {

/// The real platform of the build's operating system (platform_posix.cpp or platform_win32.cpp).
Platform& system_platform();

#ifdef _WIN32
namespace win32 {

/// UTF-16 of a UTF-8 text; an invalid sequence becomes U+FFFD.
std::wstring widen(std::string_view text);
/// UTF-8 of a UTF-16 text; a lone surrogate becomes U+FFFD.
std::string narrow(std::wstring_view text);
/// UTF-8 of a UTF-16 text; absent when it holds a lone surrogate.
std::optional<std::string> narrow_strict(std::wstring_view text);

}  // namespace win32
#endif

}  // namespace nex::platform
