// The lines the program reports to standard error, collected while the object lives.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/error_report.h"

namespace nex::testing {

class ReportedLines {
public:
    ReportedLines();
    /// Every line so far, in order.
    std::vector<std::string> lines() const;
    /// Every line so far, each ended by a line feed, as standard error would hold them.
    std::string text() const;
    /// The same text, and the lines are forgotten: the next call returns only later ones.
    std::string take();

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    ErrorSink sink_;
};

}  // namespace nex::testing
