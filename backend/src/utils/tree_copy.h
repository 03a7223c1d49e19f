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

/// How a copy into place ended.
enum class PlacedCopy {
    Copied,        ///< The destination is the complete copy.
    Failed,        ///< Nothing was put in place (explained on standard error).
    AlreadyThere,  ///< The destination was made meanwhile, by another copy: it stays as it is.
};

/// Renames the complete copy `copy` into `destination`, or removes it when that cannot be done.
PlacedCopy move_into_place(std::string_view copy, std::string_view destination);

/// copy_folder into a fresh temporary folder beside `destination`, then move_into_place: the
/// destination appears whole or not at all, so a copy made at the same time never sees a part of
/// it, and a failed copy removes only its own temporary folder.
PlacedCopy copy_folder_into_place(std::string_view resolved_source, std::string_view destination);

}  // namespace nex
