// The asynchronous runtime: a fixed pool for short tasks, and threads of their own for work that
// waits on something outside (a started program), so the pool is never exhausted by it.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace nex {

class Runtime {
public:
    /// Starts `workers` threads (at least 4).
    explicit Runtime(unsigned workers = 0);
    /// Finishes the queued tasks, then joins the workers.
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// Queues `task` on the pool; never waits.
    void spawn(std::function<void()> task);
    /// Runs `task` on a thread of its own, not watched afterwards.
    static void spawn_dedicated(std::function<void()> task);

private:
    void work();
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace nex
