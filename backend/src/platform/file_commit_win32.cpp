#include <windows.h>

#include "platform/file_commit.h"

namespace nex::platform {

namespace {
std::error_code last_error() {
    return {static_cast<int>(GetLastError()), std::system_category()};
}
}  // namespace

// The hold is the creating handle: it lets others read, write and rename the file, so that the
// save itself can, but a process that asks for the file alone is refused while it is open.
HeldFile HeldFile::create(const std::filesystem::path& file, std::error_code& error) {
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = last_error();
        return HeldFile(kNone);
    }
    error.clear();
    return HeldFile(reinterpret_cast<std::intptr_t>(handle));
}

void HeldFile::release() {
    if (handle_ != kNone) CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = kNone;
}

bool is_abandoned(const std::filesystem::path& file) {
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    CloseHandle(handle);
    return true;
}

std::error_code check_writable(const std::filesystem::path& file) {
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
        !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return {ERROR_ACCESS_DENIED, std::system_category()};
    }
    return {};
}

std::error_code sync_to_disk(const std::filesystem::path& file) {
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return last_error();
    std::error_code error;
    if (!FlushFileBuffers(handle)) error = last_error();
    CloseHandle(handle);
    return error;
}

std::error_code replace_file(const std::filesystem::path& from, const std::filesystem::path& to) {
    // A rename would give the file the attributes and access-control list of the new one. Only a
    // file is replaced so: a folder at `to` must make the save fail, not be moved aside.
    const DWORD existing = GetFileAttributesW(to.c_str());
    if (existing != INVALID_FILE_ATTRIBUTES && !(existing & FILE_ATTRIBUTE_DIRECTORY)) {
        if (ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                         nullptr, nullptr)) {
            return {};
        }
        // Without a backup name, a replacement that could not be moved has already lost the old
        // file: the move below still puts the new content in its place.
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_UNABLE_TO_MOVE_REPLACEMENT) {
            return {static_cast<int>(error), std::system_category()};
        }
    }
    // Without MOVEFILE_COPY_ALLOWED the move stays a rename: never a copy that could stop halfway.
    if (!MoveFileExW(from.c_str(), to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return last_error();
    }
    return {};
}

std::error_code sync_folder(const std::filesystem::path&) {
    return {};  // Windows flushes no folder by handle; the move of replace_file is written through
}

}  // namespace nex::platform
