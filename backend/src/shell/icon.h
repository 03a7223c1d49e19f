// The window icon: one picture taken out of the stored ICO file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nex::shell {

/// The `size`×`size` picture of the ICO file `ico`, as a file that a picture reader takes: the
/// entry's PNG stream, or a one-picture ICO file around a bitmap entry. Absent when the file holds
/// no picture of that size or its directory points outside the file.
std::optional<std::string> ico_picture(std::string_view ico, int size);

}  // namespace nex::shell
