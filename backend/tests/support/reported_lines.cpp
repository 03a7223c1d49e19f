/*
 * Collects reported lines through a callback that appends each one under a mutex, which the
 * readers take too, so they get a consistent copy.
 */
#include "support/reported_lines.h"

namespace nex::testing {

ReportedLines::ReportedLines()
    : sink_([this](std::string_view line) {
          std::lock_guard lock(mutex_);
          lines_.emplace_back(line);
      }) {}

std::vector<std::string> ReportedLines::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

namespace {
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}
}  // namespace

std::string ReportedLines::text() const {
    return joined(lines());
}

std::string ReportedLines::take() {
    // One lock covers both joining and clearing, so a line reported meanwhile waits and lands in
    // the next call instead of being lost.
    std::lock_guard lock(mutex_);
    std::string taken = joined(lines_);
    lines_.clear();
    return taken;
}

}  // namespace nex::testing
