// Long requests the page posts in parts, joined here before they are routed: one message of
// megabytes holds the page without a frame while it is copied out.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "shell/page_request.h"
#include "shell/shell.h"

namespace nex::shell {

class RequestParts {
public:
    /// Requests being joined at once per window.
    static constexpr std::size_t kMaxOpen = 16;
    /// Longest request joined from parts.
    static constexpr std::size_t kMaxBytes = std::size_t{512} * 1024 * 1024;

    struct Added {
        enum class Outcome {
            waiting,  ///< More parts are due.
            whole,    ///< `text` is the whole request.
            refused,  ///< `text` says why; the request is dropped.
            stray,    ///< A later part of no request being joined (already refused): dropped.
        } outcome;
        std::string text;
    };

    /// Takes one part {at, count, text} of the request `part.id` of `part.instance`. Parts come in
    /// order, each with the same count.
    Added add(std::string_view window, const PageRequest& part);

    /// The page of `window` was replaced: its unfinished requests go.
    void forget(std::string_view window);

private:
    struct Open {
        std::string window;
        Json instance;
        Json id;
        std::size_t count;
        std::size_t received;
        std::string text;
    };

    std::deque<Open> open_;  ///< Main thread only.
};

}  // namespace nex::shell
