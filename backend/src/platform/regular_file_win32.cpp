/*
 * Opens a disk file through a Win32 handle and reads it by explicit offset, so no seek has to come
 * first. Refusals come in two stages: the directory attribute before opening, the handle's type
 * after it. Each path through open and read either sets or clears the error.
 */
#include <windows.h>

#include "platform/regular_file.h"

namespace nex::platform {
namespace {

std::error_code last_error() {
    return {static_cast<int>(GetLastError()), std::system_category()};
}

}  // namespace

RegularFile RegularFile::open(const std::filesystem::path& file, std::error_code& error) {
    // Told by its attributes first, so that a device is never opened; then by the handle, which
    // names a pipe or a device whose name has no attributes.
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = std::make_error_code(std::errc::is_a_directory);
        return {kNone, 0};
    }
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = last_error();
        return {kNone, 0};
    }
    // Takes ownership before the checks below, so their early returns close the handle in the
    // destructor, after the error has been stored.
    RegularFile opened{reinterpret_cast<std::intptr_t>(handle), 0};
    LARGE_INTEGER size{};
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        error = not_a_regular_file();
        return {kNone, 0};
    }
    if (!GetFileSizeEx(handle, &size)) {
        error = last_error();
        return {kNone, 0};
    }
    error.clear();
    opened.size_ = static_cast<std::uint64_t>(size.QuadPart);
    return opened;
}

std::size_t RegularFile::read_at(std::uint64_t offset, char* buffer, std::size_t length,
                                 std::error_code& error) {
    OVERLAPPED at{};
    // Splits the 64-bit offset: 0x100000005 gives a low half of 5 and a high half of 1.
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD read = 0;
    // ReadFile counts in a DWORD; a request above 1 GiB comes back short, and the caller continues
    // from the new offset.
    const DWORD asked = length > 0x40000000 ? 0x40000000 : static_cast<DWORD>(length);
    if (!ReadFile(reinterpret_cast<HANDLE>(handle_), buffer, asked, &read, &at)) {
        // Reading at or past the end fails when an offset is given, yet counts here as a normal
        // end.
        if (GetLastError() == ERROR_HANDLE_EOF) {
            error.clear();
            return 0;
        }
        error = last_error();
        return 0;
    }
    error.clear();
    return read;
}

void RegularFile::close() {
    if (handle_ != kNone) CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = kNone;
}

}  // namespace nex::platform
