// A fixed number of threads that take queued tasks in the order they were queued.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace nex {

class WorkerPool {
public:
    /// Starts `threads` threads (at least one). When the system refuses the first, throws its
    /// std::system_error; when it refuses a later one, the pool runs with those it has and says on
    /// standard error how many are missing.
    explicit WorkerPool(unsigned threads);
    /// Finishes the queued tasks, then joins the threads.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    /// Queues `task`; never waits. A task must not throw.
    void spawn(std::function<void()> task);

private:
    void work();
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace nex
