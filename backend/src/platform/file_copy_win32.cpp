#include <windows.h>

#include "platform/file_copy.h"

namespace nex::platform {
namespace {

// Hands the growth of the copied length to the caller's CopiedBytes.
struct Progress {
    const CopiedBytes& copied;
    std::uint64_t told = 0;
};

DWORD CALLBACK on_progress(LARGE_INTEGER, LARGE_INTEGER transferred, LARGE_INTEGER, LARGE_INTEGER,
                           DWORD, DWORD, HANDLE, HANDLE, LPVOID data) {
    auto& progress = *static_cast<Progress*>(data);
    const auto now = static_cast<std::uint64_t>(transferred.QuadPart);
    if (now > progress.told) progress.copied(now - progress.told);
    progress.told = now;
    return PROGRESS_CONTINUE;
}

}  // namespace

std::error_code copy_new_file(const std::filesystem::path& from, const std::filesystem::path& to,
                              const CopiedBytes& copied) {
    Progress progress{copied};
    if (!CopyFileExW(from.c_str(), to.c_str(), copied ? on_progress : nullptr, &progress, nullptr,
                     COPY_FILE_FAIL_IF_EXISTS)) {
        return {static_cast<int>(GetLastError()), std::system_category()};
    }
    return {};
}

}  // namespace nex::platform
