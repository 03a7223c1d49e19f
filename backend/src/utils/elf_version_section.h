// The Linux layer in place of version resources: host programs are not Windows images, so the
// stand-ins of the hosted applications carry the same version information block in an ELF section
// of their own, ".nex_version", written by the package builder's stamping step (scripts/fixtures).
// Built outside Windows only.
#pragma once

#include <optional>

#include "utils/image_file.h"

namespace nex {

/// Whether the file begins as an ELF program does.
bool is_elf(ImageFile& file);

/// The bytes of the section ".nex_version" of a little-endian 64-bit ELF file, at most one version
/// block long; absent when the file is no such program, has no such section, or any header,
/// name or section lies outside it.
std::optional<Bytes> read_elf_version_section(ImageFile& file);

}  // namespace nex
