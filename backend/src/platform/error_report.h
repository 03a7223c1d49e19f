// The one way to write a line to standard error. Every failure that the program reports there
// goes through it, so a line is never cut by another thread's, and tests can read the lines.
#pragma once

#include <functional>
#include <string_view>

namespace nex {

/// Writes `line` and a line feed to standard error in one call, or hands `line` to the sink in
/// place; calls from different threads never mix.
void report_error(std::string_view line);

/// Receives the reported lines instead of standard error for the life of the object (tests).
/// The receiver is called one line at a time and must not report itself.
class ErrorSink {
public:
    using Receiver = std::function<void(std::string_view line)>;
    explicit ErrorSink(Receiver receiver);
    ~ErrorSink();
    ErrorSink(const ErrorSink&) = delete;
    ErrorSink& operator=(const ErrorSink&) = delete;

private:
    friend void report_error(std::string_view line);
    Receiver receiver_;
    ErrorSink* previous_;
};

}  // namespace nex
