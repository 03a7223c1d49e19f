// The fixed pool of threads behind the asynchronous commands and the folder listings.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "utils/worker_pool.h"

namespace nex {
namespace {

TEST(WorkerPool, RunsEveryTaskOnItsOwnFewThreads) {
    std::mutex mutex;
    std::set<std::thread::id> threads;
    std::atomic<int> done = 0;
    {
        WorkerPool pool(3);
        for (int i = 0; i < 60; ++i) {
            pool.spawn([&] {
                {
                    std::lock_guard lock(mutex);
                    threads.insert(std::this_thread::get_id());
                }
                ++done;
            });
        }
    }  // finishes what was queued before it goes
    EXPECT_EQ(done, 60);
    EXPECT_LE(threads.size(), 3u);
    EXPECT_FALSE(threads.contains(std::this_thread::get_id()));
}

TEST(WorkerPool, OneThreadTakesTasksInTheOrderQueued) {
    std::vector<int> order;
    std::optional<WorkerPool> pool(std::in_place, 1);
    for (int i = 0; i < 5; ++i) pool->spawn([&order, i] { order.push_back(i); });
    pool.reset();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

}  // namespace
}  // namespace nex
