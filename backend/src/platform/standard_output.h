// The one way to write a line to standard output. The start-up task, each launch and the window
// shell write there from different threads, and a stream without stdio's locking (nex-bridge's,
// which reads and writes in blocks) would mix their lines.
#pragma once

#include <string_view>

namespace nex {

/// Writes `line` and a line feed to standard output, flushed; calls from different threads never
/// mix.
void print_line(std::string_view line);

}  // namespace nex
