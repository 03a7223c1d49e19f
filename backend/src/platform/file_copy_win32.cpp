#include <windows.h>

#include "platform/file_copy.h"

namespace nex::platform {
namespace {

// Hands the growth of the copied length to the caller's CopiedBytes.
struct Progress {
    const CopiedBytes& copied;
    std::uint64_t told = 0;

    void reach(std::uint64_t now) {
        if (now > told) copied(now - told);
        told = now;
    }
};

DWORD CALLBACK on_progress(LARGE_INTEGER, LARGE_INTEGER transferred, LARGE_INTEGER, LARGE_INTEGER,
                           DWORD, DWORD, HANDLE, HANDLE, LPVOID data) {
    static_cast<Progress*>(data)->reach(static_cast<std::uint64_t>(transferred.QuadPart));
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
    // The routine need not hear of every piece (wine's hears of none): the copy's own length
    // tells the rest.
    WIN32_FILE_ATTRIBUTE_DATA copy{};
    if (copied && GetFileAttributesExW(to.c_str(), GetFileExInfoStandard, &copy)) {
        progress.reach((std::uint64_t{copy.nFileSizeHigh} << 32) | copy.nFileSizeLow);
    }
    return {};
}

}  // namespace nex::platform
