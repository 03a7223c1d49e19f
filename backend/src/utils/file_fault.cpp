/*
 * Keeps one process-wide pointer to the fault in force. A ScopedFileFault swaps in its own and
 * puts the former one back when it ends, so nested objects must end in reverse order of their
 * creation.
 */
#include "utils/file_fault.h"

#include <atomic>
#include <utility>

#include "platform/platform.h"

namespace nex {
namespace {

std::atomic<const FileFault*> installed_fault{nullptr};

}  // namespace

std::error_code injected_file_fault(FileStep step, const std::filesystem::path& path) {
    const FileFault* fault = installed_fault.load(std::memory_order_acquire);
    return fault != nullptr ? (*fault)(step, platform::path_text(path)) : std::error_code{};
}

ScopedFileFault::ScopedFileFault(FileFault fault)
    : fault_(std::move(fault)),
      previous_(installed_fault.exchange(&fault_, std::memory_order_acq_rel)) {}

ScopedFileFault::~ScopedFileFault() {
    installed_fault.store(previous_, std::memory_order_release);
}

}  // namespace nex
