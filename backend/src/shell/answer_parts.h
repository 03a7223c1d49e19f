// Long text answers handed to the page a part at a time: a script of megabytes holds the page
// without a frame while it is parsed, and the page asks for each next part once it has the last.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/shell.h"

namespace nex::shell {

class AnswerParts {
public:
    /// A text answer longer than this many bytes goes in parts of at most this size.
    static constexpr std::size_t kPartBytes = std::size_t{1024} * 1024;
    /// Answers held at once per window; a page that never asks for its parts holds no more.
    static constexpr std::size_t kMaxHeld = 64;

    explicit AnswerParts(std::size_t part_bytes = kPartBytes) : part_bytes_(part_bytes) {}

    /// Leaves `value`, the answer to the request `id` of page `instance` in `window`, whole when
    /// it is not a long text and answers 1; else makes it its first part, holds the rest until
    /// asked for and answers the count of parts.
    std::size_t first_part(std::string_view window, const Json& instance, const Json& id,
                           Json& value);

    /// Part `at` of the answer to the request `of` of page `instance`; absent when no such part is
    /// held. Giving the last part lets the answer go.
    std::optional<std::string> part(std::string_view window, const Json& instance, const Json& of,
                                    std::size_t at);

    /// The page of `window` was replaced: what it did not ask for goes.
    void forget(std::string_view window);

private:
    struct Held {
        std::string window;
        Json instance;
        Json id;
        std::string text;
        std::vector<std::size_t> cuts;  ///< Start of each part, then the text's end.
    };

    const std::size_t part_bytes_;
    std::deque<Held> held_;  ///< Oldest first. Main thread only.
};

}  // namespace nex::shell
