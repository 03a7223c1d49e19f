/*
 * Runs tasks on threads that share one queue, guarded by a mutex and announced through a condition
 * variable. Destruction sets the stop flag, wakes the threads and joins them once the queue is
 * drained.
 */
#include "utils/worker_pool.h"

#include <algorithm>
#include <string>
#include <system_error>

#include "platform/error_report.h"

namespace nex {

WorkerPool::WorkerPool(unsigned threads) {
    const unsigned count = std::max(1u, threads);
    threads_.reserve(count);
    threads_.emplace_back([this] { work(); });  // without one the pool cannot be: it throws
    for (unsigned i = 1; i < count; ++i) {
        try {
            threads_.emplace_back([this] { work(); });
        } catch (const std::system_error& error) {
            report_error("Could not start " + std::to_string(count - i) + " of " +
                         std::to_string(count) + " worker threads : " + error.code().message());
            break;
        }
    }
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so a worker cannot miss it between testing its condition and going
        // to sleep.
        stopping_ = true;
    }
    ready_.notify_all();
    for (auto& thread : threads_) thread.join();
}

void WorkerPool::spawn(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(task));
    }
    ready_.notify_one();
}

void WorkerPool::work() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // An empty queue here means stopping; while tasks remain, they are still run.
            if (queue_.empty()) return;
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        // Runs with the mutex released, so other workers can take tasks and a task may itself call
        // spawn.
        task();
    }
}

}  // namespace nex
