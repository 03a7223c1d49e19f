// Saves of a shared file killed (SIGKILL) at random moments: the file on disk is always the whole
// old or the whole new text, and the next save that succeeds removes what the killed one left.
// NEX_KILL_ROUNDS sets the number of rounds (scripts/kill-saves runs many more).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <thread>

#include "platform/file_commit.h"
#include "support/temp_dir.h"
#include "utils/text_file.h"

namespace nex {
namespace {

using Clock = std::chrono::steady_clock;

int rounds_asked() {
    const char* rounds = std::getenv("NEX_KILL_ROUNDS");
    return rounds != nullptr ? std::atoi(rounds) : 200;
}

// Large enough that a save spends a while writing it; a round number at both ends.
std::string text_of_round(int round) {
    const std::string mark = "round " + std::to_string(round) + "\n";
    return mark + std::string(1 << 18, static_cast<char>('a' + round % 26)) + mark;
}

pid_t start_save(const std::string& path, const std::string& text) {
    const pid_t child = fork();
    if (child == 0) _exit(write_file(path, text) ? 0 : 1);
    return child;
}

// The names in `folder` other than `keep`.
std::vector<std::string> others_in(const std::filesystem::path& folder, const std::string& keep) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename() != keep) names.push_back(entry.path().filename().string());
    }
    return names;
}

TEST(FileSaveKilled, TheFileIsAlwaysTheWholeOldOrTheWholeNewText) {
    const int rounds = rounds_asked();
    testing::TempDir dir;
    const std::string path = dir.text("config.json");
    ASSERT_TRUE(write_file(path, text_of_round(0)));

    // The kills are spread over the time one whole save takes here, and a little beyond.
    const auto started = Clock::now();
    int status = 0;
    ASSERT_EQ(waitpid(start_save(path, text_of_round(0)), &status, 0) > 0 && status == 0, true);
    const auto one_save =
        std::chrono::duration_cast<std::chrono::microseconds>((Clock::now() - started) * 3 / 2);

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> delay(0, one_save.count());
    int killed_midway = 0, left_behind = 0, lost = 0;
    for (int round = 1; round <= rounds; ++round) {
        const std::string old_text = text_of_round(round), new_text = text_of_round(round + 1);
        ASSERT_TRUE(write_file(path, old_text));
        ASSERT_EQ(others_in(dir.path(), "config.json"), std::vector<std::string>{})
            << "a temporary file survived the save of round " << round;

        const pid_t child = start_save(path, new_text);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        kill(child, SIGKILL);
        ASSERT_EQ(waitpid(child, &status, 0), child);
        killed_midway += WIFSIGNALED(status);
        left_behind += !others_in(dir.path(), "config.json").empty();

        const std::string on_disk = dir.read("config.json");
        if (on_disk != old_text && on_disk != new_text) {
            ++lost;
            ADD_FAILURE() << "round " << round << ": the file holds " << on_disk.size()
                          << " bytes of neither text";
        }
    }
    ASSERT_TRUE(write_file(path, "last"));
    EXPECT_EQ(others_in(dir.path(), "config.json"), std::vector<std::string>{});
    std::cout << "kill rounds: " << rounds << ", killed midway: " << killed_midway
              << ", temporary files left then removed: " << left_behind << ", files lost: " << lost
              << "\n";
    // Kills that all came after the save ended would prove nothing.
    EXPECT_GT(killed_midway, 0);
    EXPECT_GT(left_behind, 0);
}

TEST(FileSaveKilled, ASaveLeavesTheTemporaryFileOfARunningSave) {
    testing::TempDir dir;
    const std::string path = dir.text("data.json");
    const auto running = dir.path() / ".data.json.1-1.tmp";
    std::error_code error;
    const platform::HeldFile held = platform::HeldFile::create(running, error);
    ASSERT_FALSE(error) << error.message();
    const auto stale = dir.write(".data.json.2-2.tmp", "half");
    const auto other = dir.write(".other.json.3-3.tmp", "half");

    ASSERT_TRUE(write_file(path, "{}"));
    EXPECT_TRUE(std::filesystem::exists(running));
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(other));
}

}  // namespace
}  // namespace nex
