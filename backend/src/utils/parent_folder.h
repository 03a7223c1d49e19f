// Making the folders that a new file needs above it.
#pragma once

#include <string>
#include <string_view>

namespace nex {

/// Creates the parent folder of `path` and every missing folder above it. Without a parent,
/// `no_parent` is reported on standard error; a folder that cannot be made is reported as
/// `cannot_create`, the parent, " : " and the reason. False then.
bool make_parent_folder(std::string_view path, const std::string& no_parent,
                        const std::string& cannot_create);

}  // namespace nex
