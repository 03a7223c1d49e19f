// One read shared by the requests waiting for it: never older than a request, once for many.
#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "utils/shared_read.h"

namespace nex {
namespace {

using Clock = SharedRead<int>::Clock;

// A source whose first read stays open until released, so requests can arrive while it runs.
class HeldSource {
public:
    int read(const std::string&) {
        std::unique_lock lock(mutex_);
        const int seen = version_;
        const bool first = ++reads_ == 1;
        changed_.notify_all();
        if (first) changed_.wait(lock, [&] { return released_; });
        if (!failure_.empty()) throw std::runtime_error(failure_);
        return seen;
    }
    void wait_until_read() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return reads_ > 0; });
    }
    void release() {
        set([&] { released_ = true; });
    }
    void change(int version) {
        set([&] { version_ = version; });
    }
    void fail(std::string failure) {
        set([&] { failure_ = std::move(failure); });
    }
    int reads() {
        std::lock_guard lock(mutex_);
        return reads_;
    }

private:
    template <class Change>
    void set(Change change) {
        std::lock_guard lock(mutex_);
        change();
        changed_.notify_all();
    }
    std::mutex mutex_;
    std::condition_variable changed_;
    int version_ = 1;
    int reads_ = 0;
    bool released_ = false;
    std::string failure_;
};

class SharedReadTest : public ::testing::Test {
protected:
    std::future<int> ask(const std::string& source, Clock::time_point arrived) {
        return std::async(std::launch::async, [=, this] { return *reads_.get(source, arrived); });
    }
    std::vector<std::future<int>> ask_many(int count, Clock::time_point arrived) {
        std::vector<std::future<int>> answers;
        for (int i = 0; i < count; ++i) answers.push_back(ask("folder", arrived));
        return answers;
    }

    HeldSource source_;
    SharedRead<int> reads_{[this](const std::string& name) { return source_.read(name); }};
};

// The read still running is stuck (held): past the patience the second request reads on its own.
TEST_F(SharedReadTest, ARequestNeverGetsAReadBegunBeforeItArrived) {
    auto first = ask("folder", Clock::now());
    source_.wait_until_read();
    source_.change(2);  // changed while the first read runs, before the second request
    auto second = ask("folder", Clock::now());
    EXPECT_EQ(second.get(), 2);  // its own read, not the one still running
    source_.release();
    EXPECT_EQ(first.get(), 1);
    EXPECT_EQ(source_.reads(), 2);
}

// Requests that come one after another while a read runs would each start a read beside it.
TEST_F(SharedReadTest, RequestsComingWhileAReadRunsShareTheOneReadAfterIt) {
    SharedRead<int> patient([this](const std::string& name) { return source_.read(name); },
                            std::chrono::seconds(30));
    const auto ask_patient = [&patient] {
        return std::async(std::launch::async, [&patient, arrived = Clock::now()] {
            return *patient.get("folder", arrived);
        });
    };
    auto first = ask_patient();
    source_.wait_until_read();
    source_.change(2);
    auto second = ask_patient();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    auto third = ask_patient();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(source_.reads(), 1);  // both wait for the read that runs
    source_.release();
    EXPECT_EQ(first.get(), 1);
    EXPECT_EQ(second.get(), 2);
    EXPECT_EQ(third.get(), 2);
    EXPECT_EQ(source_.reads(), 2);
}

TEST_F(SharedReadTest, RequestsWaitingTogetherShareOneRead) {
    const auto arrived = Clock::now();
    auto first = ask("folder", arrived);
    source_.wait_until_read();
    auto others = ask_many(20, arrived);
    source_.release();
    EXPECT_EQ(first.get(), 1);
    for (auto& answer : others) EXPECT_EQ(answer.get(), 1);
    // Queued with them but taken after the read ended: still answered from it.
    EXPECT_EQ(*reads_.get("folder", arrived), 1);
    EXPECT_EQ(source_.reads(), 1);
    // Another source is read on its own.
    EXPECT_EQ(*reads_.get("other", arrived), 1);
    EXPECT_EQ(source_.reads(), 2);
}

TEST_F(SharedReadTest, AFailedReadReachesEveryRequestSharingIt) {
    source_.fail("disk gone");
    const auto arrived = Clock::now();
    auto first = ask("folder", arrived);
    source_.wait_until_read();
    auto others = ask_many(5, arrived);
    source_.release();
    others.push_back(std::move(first));
    for (auto& answer : others) EXPECT_THROW(answer.get(), std::runtime_error);
    EXPECT_EQ(source_.reads(), 1);
    // A later request reads again.
    source_.fail("");
    EXPECT_EQ(*reads_.get("folder", Clock::now()), 1);
    EXPECT_EQ(source_.reads(), 2);
}

}  // namespace
}  // namespace nex
