// Copying a whole file or folder tree into a new place, with the count of what was written for a
// progress display.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string_view>

namespace nex {

/// The length of content that a running copy_folder has written, for another thread to read while
/// it runs. Files below a copied folder whose name `counts` refuses, at any depth, are left out.
struct CopyCounter {
    std::function<bool(std::string_view folder_name)> counts;
    std::atomic<std::uint64_t> bytes{0};
};

/// Copies the file or folder tree `resolved_source` to `destination`, which must not exist yet;
/// its missing parent folders are created. False without a message when the source does not
/// exist; false with the reason on standard error when the copy is refused (destination exists,
/// destination inside the source) or any entry could not be copied, one line per entry, and then
/// the partial destination is removed. Links are copied as what they point to; a link that would
/// make the copy endless is a failed entry. `counter` (when given) grows as content is written.
bool copy_folder(std::string_view resolved_source, std::string_view destination,
                 CopyCounter* counter = nullptr);

}  // namespace nex
