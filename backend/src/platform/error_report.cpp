/*
 * Sends each line to the newest live ErrorSink, or to standard error if there is none, under one
 * mutex. Sinks are chained through previous_, so they must be destroyed in the reverse order of
 * their creation.
 */
#include "platform/error_report.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace nex {
namespace {

std::mutex& report_mutex() {
    // Built on first use, so a report made during static initialisation finds it ready.
    static std::mutex mutex;
    return mutex;
}

ErrorSink* installed = nullptr;  // Guarded by report_mutex().

}  // namespace

void report_error(std::string_view line) {
    std::lock_guard lock(report_mutex());
    if (installed != nullptr) {
        // The lock stays held during the call, so the sink's destructor waits until the receiver
        // has returned.
        installed->receiver_(line);
        return;
    }
    std::string whole(line);
    whole.push_back('\n');
    std::fwrite(whole.data(), 1, whole.size(), stderr);
    std::fflush(stderr);
}

ErrorSink::ErrorSink(Receiver receiver) : receiver_(std::move(receiver)) {
    std::lock_guard lock(report_mutex());
    previous_ = installed;
    installed = this;
}

ErrorSink::~ErrorSink() {
    std::lock_guard lock(report_mutex());
    installed = previous_;
}

}  // namespace nex
