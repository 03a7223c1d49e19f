// The folder a copy fills beside its destination until it is complete, and the sweep of those
// that killed copies left behind.
#pragma once

#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "utils/temporary_name.h"

namespace nex {

/// A fresh folder name beside a destination, ".<name>.<tag>.partial", with its owner file (the
/// same name and ".owner") held while the object lives: another process tells from it that the
/// copy is still being made. The folder itself is for the copy to create. When the object ends,
/// the folder (unless it was moved into place meanwhile) and the owner file are removed.
class PartialCopy {
public:
    /// Makes the destination's missing parent folders and removes the partial copies beside it
    /// that no live copy owns; absent with the error when no owner file could be made.
    static std::optional<PartialCopy> beside(const std::filesystem::path& destination,
                                             std::error_code& error);

    PartialCopy(PartialCopy&& other) noexcept
        : folder_(std::move(other.folder_)), owner_(std::move(other.owner_)) {
        other.owner_.path.clear();
    }
    PartialCopy& operator=(PartialCopy&&) = delete;
    ~PartialCopy();

    const std::filesystem::path& folder() const { return folder_; }

private:
    PartialCopy(std::filesystem::path folder, HeldTemporary owner)
        : folder_(std::move(folder)), owner_(std::move(owner)) {}

    std::filesystem::path folder_;
    HeldTemporary owner_;
};

/// Removes from `folder` each partial copy whose owner file no process holds: a killed copy's. A
/// copy still being made holds its owner file and stays; so does a folder without an owner file,
/// as nothing tells whether its copy is alive.
void remove_abandoned_partial_copies(const std::filesystem::path& folder);

}  // namespace nex
