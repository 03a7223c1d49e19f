#include "utils/atomic_write.h"

#include <cerrno>
#include <fstream>
#include <string>
#include <utility>

#include "platform/file_commit.h"
#include "platform/platform.h"
#include "utils/file_fault.h"
#include "utils/temporary_name.h"

namespace nex {
namespace fs = std::filesystem;

namespace {

// The error a failed stream operation left in errno, or `fallback` when it left none.
std::error_code errno_or(std::errc fallback) {
    return errno != 0 ? std::error_code{errno, std::generic_category()}
                      : std::make_error_code(fallback);
}

// The temporary files of `target`'s saves are named ".<name>.<tag>.tmp" beside it.
constexpr std::string_view kTemporarySuffix = ".tmp";

// Removes the temporary files that saves of `target` killed midway left beside it; those of saves
// still running are held and stay.
void remove_abandoned_temporaries(const fs::path& target) {
    for (const fs::path& abandoned :
         abandoned_temporaries(target.parent_path(), temporary_prefix(target), kTemporarySuffix)) {
        std::error_code ignored;
        fs::remove(abandoned, ignored);
    }
}

}  // namespace

std::optional<WriteFailure> write_atomically(fs::path target, std::string_view bytes) {
    std::error_code ignored;
    if (fs::is_symlink(fs::symlink_status(target, ignored))) {
        auto real = fs::canonical(target, ignored);
        if (!ignored) target = std::move(real);
    }
    if (const auto denied = platform::check_writable(target)) return WriteFailure{false, denied};
    std::error_code error;
    auto held = hold_temporary_beside(target, kTemporarySuffix, error);
    if (!held) return WriteFailure{true, error};
    const fs::path& temporary = held->path;
    {
        errno = 0;
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) error = errno_or(std::errc::io_error);
        errno = 0;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!error && out.fail()) error = errno_or(std::errc::io_error);
    }
    if (!error) error = injected_file_fault(FileStep::Write, temporary);
    if (!error) error = platform::sync_to_disk(temporary);
    // Let go before the rename: Windows may refuse to replace with a file another handle has open.
    held->held.release();
    if (!error) error = platform::replace_file(temporary, target);
    if (error) {
        fs::remove(temporary, ignored);
        return WriteFailure{false, error};
    }
    remove_abandoned_temporaries(target);
    if (const auto flushed = platform::sync_folder(target.parent_path())) {
        return WriteFailure{false, flushed};
    }
    return std::nullopt;
}

}  // namespace nex
