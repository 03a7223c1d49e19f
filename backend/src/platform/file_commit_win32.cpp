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

}  // namespace nex::platform
