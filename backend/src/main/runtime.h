// The asynchronous runtime: a fixed pool for short tasks, and threads of their own for work that
// waits on something outside (a started program), so the pool is never exhausted by it.
#pragma once

#include <functional>

#include "utils/worker_pool.h"

namespace nex {

class Runtime {
public:
    /// Starts `workers` threads (at least 4).
    explicit Runtime(unsigned workers = 0);

    /// Queues `task` on the pool; never waits.
    void spawn(std::function<void()> task) { pool_.spawn(std::move(task)); }
    /// Runs `task` on a thread of its own, not watched afterwards.
    static void spawn_dedicated(std::function<void()> task);

private:
    WorkerPool pool_;  ///< Finishes the queued tasks when the runtime goes.
};

}  // namespace nex
