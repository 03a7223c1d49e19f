// The names of the temporary entries that a write or a copy makes beside its target before it
// takes the target's place.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/file_commit.h"

namespace nex {

/// ".<name>.": how every temporary entry of `target` begins.
std::string temporary_prefix(const std::filesystem::path& target);

/// A fresh name beside `target`, ".<name>.<tag><suffix>", that no other process or thread draws.
std::filesystem::path temporary_beside(const std::filesystem::path& target,
                                       std::string_view suffix);

/// A temporary file that this process created and holds (see platform::HeldFile).
struct HeldTemporary {
    std::filesystem::path path;
    platform::HeldFile held;
};

/// Creates and holds a fresh file beside `target` named as temporary_beside names it; absent with
/// the error when none could be created.
std::optional<HeldTemporary> hold_temporary_beside(const std::filesystem::path& target,
                                                   std::string_view suffix, std::error_code& error);

/// The files of `folder` whose names begin with `prefix` and end with `suffix`, as
/// hold_temporary_beside makes them, that no process holds any more: those of a process killed
/// midway.
std::vector<std::filesystem::path> abandoned_temporaries(const std::filesystem::path& folder,
                                                         std::string_view prefix,
                                                         std::string_view suffix);

}  // namespace nex
