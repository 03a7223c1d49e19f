// The program's version: one constant for the pages and the log's environment block.
#pragma once

#include <string_view>

namespace nex {

inline constexpr std::string_view kVersion = "2.4.0";

}  // namespace nex
