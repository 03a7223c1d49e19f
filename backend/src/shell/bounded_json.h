// JSON text from outside read without letting its nesting reach the stack: every reader past the
// parser (copies, comparisons, text output) recurses once per level of arrays and objects.
#pragma once

#include <string_view>

#include "shell/shell.h"

namespace nex::shell {

/// Deepest nesting of arrays and objects a message may hold. The pages' own messages stay within
/// a few levels; a thread's stack copes with many more.
inline constexpr int kMaxMessageDepth = 256;

struct BoundedJson {
    Json value;             ///< Discarded when the text is not JSON.
    bool too_deep = false;  ///< What lay deeper than kMaxMessageDepth was left out of `value`.
};

/// Parses `text`, keeping at most kMaxMessageDepth levels (the top-level members, such as a
/// request's id, are kept even when something inside is too deep).
BoundedJson parse_bounded(std::string_view text);

/// The text that refuses a too-deep message.
std::string too_deep_text();

/// Moves the member `name` out of the object `message`, or answers `fallback` when it has none,
/// so that a large argument is never copied.
Json take_member(Json& message, std::string_view name, Json fallback);

}  // namespace nex::shell
