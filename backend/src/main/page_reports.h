// What the executable cache reports, carried to the user and the pages: messages through
// backend_log (the log and a toast), progress as `network_launch_progress` events of the main
// window.
#pragma once

#include "shell/shell.h"
#include "state/executable_cache.h"

namespace nex {

class PageReports final : public CacheListener {
public:
    explicit PageReports(shell::Shell& shell) : shell_(shell) {}
    void tell(const Message& message) override;
    bool has_pages() override;
    std::optional<std::string> progress(const NetworkLaunchProgress& progress) override;

private:
    shell::Shell& shell_;
};

}  // namespace nex
