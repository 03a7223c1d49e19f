// The names of the temporary entries that a write or a copy makes beside its target before it
// takes the target's place.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace nex {

/// ".<name>.": how every temporary entry of `target` begins.
std::string temporary_prefix(const std::filesystem::path& target);

/// A fresh name beside `target`, ".<name>.<tag><suffix>", that no other process or thread draws.
std::filesystem::path temporary_beside(const std::filesystem::path& target,
                                       std::string_view suffix);

}  // namespace nex
