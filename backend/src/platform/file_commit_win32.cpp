#include <windows.h>

#include "platform/file_commit.h"

namespace nex::platform {

namespace {
std::error_code last_error() {
    return {static_cast<int>(GetLastError()), std::system_category()};
}
}  // namespace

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
    // Without MOVEFILE_COPY_ALLOWED the move stays a rename: never a copy that could stop halfway.
    if (!MoveFileExW(from.c_str(), to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return last_error();
    }
    return {};
}

std::error_code copy_file_over(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Not std::filesystem::copy_file: MinGW's takes any two files of one drive for the same file
    // (Windows gives them no inode numbers) and refuses to replace the destination.
    if (!CopyFileW(from.c_str(), to.c_str(), FALSE)) return last_error();
    return {};
}

}  // namespace nex::platform
