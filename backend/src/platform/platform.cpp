/*
 * Decides which platform object callers reach through current(): an installed replacement if there
 * is one, else the system's own. It also turns bridge path texts into file-system paths and back;
 * on POSIX the way in makes backslashes slashes.
 */
#include "platform/platform.h"

#include <algorithm>
#include <atomic>

#include "platform/internal.h"

namespace nex::platform {

namespace {
std::atomic<Platform*> installed{nullptr};
}  // namespace

Platform& current() {
    Platform* replacement = installed.load(std::memory_order_acquire);
    return replacement != nullptr ? *replacement : system_platform();
}

std::string file_manager(Platform& os) {
    return os.system_program(os.os_family() == "Windows" ? "explorer.exe" : "xdg-open");
}

// The exchange installs the new pointer and yields the former one in one step. Nested scopes
// therefore stack, and must end in the reverse order of their start.
ScopedPlatform::ScopedPlatform(Platform& replacement)
    : previous_(installed.exchange(&replacement, std::memory_order_acq_rel)) {}

ScopedPlatform::~ScopedPlatform() {
    installed.store(previous_, std::memory_order_release);
}

bool is_system_path(std::string_view text) {
    return text.find('\0') == std::string_view::npos;
}

std::optional<std::string> system_path_text(std::string_view text) {
    // Refused before the conversion, since fs_path itself does not look for a NUL.
    if (!is_system_path(text)) return std::nullopt;
    return path_text(fs_path(text));
}

#ifdef _WIN32

std::filesystem::path fs_path(std::string_view text) {
    return {win32::widen(text)};
}

std::string path_text(const std::filesystem::path& path) {
    return win32::narrow(path.native());
}

#else

std::filesystem::path fs_path(std::string_view text) {
    std::string native{text};
    std::replace(native.begin(), native.end(), '\\', '/');
    return {std::move(native)};
}

std::string path_text(const std::filesystem::path& path) {
    return path.native();
}

#endif

}  // namespace nex::platform
