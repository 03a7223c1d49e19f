/*
 * Runs tasks on a pool of at least four threads, even if the hardware count is unknown (0), or on
 * detached threads.
 */
#include "main/runtime.h"

#include <algorithm>
#include <thread>

namespace nex {

Runtime::Runtime(unsigned workers)
    : pool_(std::max({4u, workers, std::thread::hardware_concurrency()})) {}

void Runtime::spawn_dedicated(std::function<void()> task) {
    std::thread(std::move(task)).detach();
}

}  // namespace nex
