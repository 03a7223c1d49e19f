// The error reporter: whole lines, one at a time, to the sink that is installed last.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/error_report.h"
#include "support/reported_lines.h"

namespace nex {
namespace {

TEST(ErrorReport, LinesFromManyThreadsArriveWholeAndOneAtATime) {
    // Number of threads inside the sink right now. fetch_add returns the value before the
    // addition, so anything but 0 means another thread was already there.
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    // Has no lock of its own: the sink relies on the reporter to call it from one thread at a
    // time.
    std::vector<std::string> lines;
    ErrorSink sink([&](std::string_view line) {
        if (inside.fetch_add(1) != 0) overlapped = true;
        lines.emplace_back(line);
        inside.fetch_sub(1);
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t] {
            // Each thread repeats its own letter, so a line mixed from two threads would hold two
            // different letters. 8 threads times 100 lines make the 800 expected.
            for (int i = 0; i < 100; ++i) report_error(std::string(500, char('a' + t)));
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_FALSE(overlapped);
    ASSERT_EQ(lines.size(), 800u);
    for (const auto& line : lines) {
        ASSERT_EQ(line.size(), 500u);
        EXPECT_EQ(line.find_first_not_of(line[0]), std::string::npos) << line.substr(0, 40);
    }
}

TEST(ErrorReport, TheLastSinkReceivesAndTheEarlierOneComesBack) {
    testing::ReportedLines outer;
    report_error("first");
    {
        // Takes over only for this scope; its destruction hands the reports back to the outer one.
        testing::ReportedLines inner;
        report_error("second");
        EXPECT_EQ(inner.text(), "second\n");
    }
    report_error("third");
    EXPECT_EQ(outer.lines(), (std::vector<std::string>{"first", "third"}));
}

}  // namespace
}  // namespace nex
