// The fingerprint of a file's content, by which the executable cache names its folders.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nex {

/// The SHA-256 of the file's content as 64 lower-case hexadecimal digits, read in pieces; absent
/// when the file cannot be read (missing, a folder, no access), without a message.
std::optional<std::string> hash_file(std::string_view path);

}  // namespace nex
