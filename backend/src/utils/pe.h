// The product name and version that a Windows image (32- or 64-bit executable or library) declares
// in its version resource. Our own reader, the same on every platform.
#pragma once

#include <string_view>

#include "utils/version_block.h"

namespace nex {

/// Reads "ProductName" and "ProductVersion" from the string table of the first pair of the version
/// resource's translation list (the table whose eight hex digits equal the pair, in any case).
/// `path` is used as given (callers resolve it). Never fails: a file that cannot be read, is not a
/// valid image, has no version resource or an empty translation list, or holds any length or offset
/// out of range answers both absent; a missing string answers that one absent.
/// The file is read in small bounded reads at known positions (headers, resource directory, version
/// resource only), so a short read or an I/O error is just an unreadable image. Texts are UTF-16LE
/// turned into UTF-8: a text ends at its first NUL (the terminating one is dropped), and a lone
/// surrogate becomes U+FFFD.
/// Outside Windows, a little-endian 64-bit ELF program is read too, as the stand-in executables
/// carry their version block (elf_version_section.h).
ProductInfo read_product_info(std::string_view path);

}  // namespace nex
