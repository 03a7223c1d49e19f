/*
 * Passes the cache's messages to backend_log for both file and page, and returns a failed progress
 * emit to the caller instead of reporting it.
 */
#include "main/page_reports.h"

#include "main/log.h"

namespace nex {

void PageReports::tell(const Message& message) {
    backend_log(message, true, true);
}

bool PageReports::has_pages() {
    return shell_.window_exists(shell::kMainWindow);
}

std::optional<std::string> PageReports::progress(const NetworkLaunchProgress& progress) {
    const auto sent = shell_.emit(shell::kMainWindow, "network_launch_progress", to_json(progress));
    if (!sent.ok) return sent.error;
    return std::nullopt;
}

}  // namespace nex
