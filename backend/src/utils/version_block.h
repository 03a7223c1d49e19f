// The version information block of an executable: the product's name and version in the string
// table of its first translation. Windows images keep it in their version resource; the stand-ins
// of the hosted applications on Linux, in a section of their own.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "utils/image_file.h"

namespace nex {

/// A version block's length is 16 bits: no more of it is ever read.
constexpr std::size_t kMaxVersionBlock = 0xFFFF;

/// The two strings of the version block's first translation; each absent when it cannot be read.
struct ProductInfo {
    std::optional<std::string> name;     ///< "ProductName"
    std::optional<std::string> version;  ///< "ProductVersion"
    bool operator==(const ProductInfo&) const = default;
};

/// "ProductName" and "ProductVersion" of the string table of the first pair of the block's
/// translation list (the table whose eight hex digits equal the pair, in any case). Every length
/// and offset is checked against `bytes`; what is out of range answers absent. Texts are UTF-16LE
/// turned into UTF-8: a text ends at its first NUL, and a lone surrogate becomes U+FFFD.
ProductInfo read_version_block(View bytes);

}  // namespace nex
