// The pool when the system refuses some of its threads: a limit on a user's processes, reached.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <string>

#include "utils/worker_pool.h"

namespace nex {
namespace {

// The threads of this process, as the system counts them against the user's limit.
rlim_t thread_count() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Threads:", 0) == 0) return std::stoul(line.substr(8));
    }
    return 1;
}

// As a user that runs nothing else, allowed two threads more than this process has: a pool of six
// starts two and runs every task on them. Exits 0 when every task ran.
[[noreturn]] void run_a_pool_under_a_limit() {
    const uid_t user = 200000 + static_cast<uid_t>(::getpid() % 100000);
    if (::setresgid(user, user, user) != 0 || ::setresuid(user, user, user) != 0) ::_exit(3);
    const rlim_t allowed = thread_count() + 2;
    const rlimit limit{allowed, allowed};
    if (::setrlimit(RLIMIT_NPROC, &limit) != 0) ::_exit(4);
    std::atomic<int> done = 0;
    {
        WorkerPool pool(6);
        for (int i = 0; i < 20; ++i) pool.spawn([&done] { ++done; });
    }
    ::_exit(done == 20 ? 0 : 5);
}

TEST(WorkerPoolDeathTest, ThreadsTheSystemRefusesAreReportedAndThePoolRunsOnTheOthers) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to become a user of its own";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(run_a_pool_under_a_limit(), ::testing::ExitedWithCode(0),
                "Could not start 4 of 6 worker threads : ");
}

}  // namespace
}  // namespace nex
