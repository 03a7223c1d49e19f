// Copies into place killed midway (SIGKILL), as a launch killed while it copies Ostrel's libraries:
// what such a copy leaves beside its destination goes at the next copy, but a copy that another
// process is still making stays.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "state/launch.h"
#include "support/temp_dir.h"
#include "utils/file_fault.h"
#include "utils/tree_copy.h"

namespace nex {
namespace {

namespace fs = std::filesystem;

// The names in `folder` other than `keep`, sorted.
std::vector<std::string> others_in(const fs::path& folder, const std::string& keep) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename() != keep) names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Starts a process that copies `source` into place at `destination` and stops at its first entry,
// its partial copy begun, until it is killed; answers once it has stopped there.
pid_t start_stopped_copy(const std::string& source, const std::string& destination) {
    int stopped[2];
    if (pipe(stopped) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        const ScopedFileFault stop([tell = stopped[1]](FileStep step, std::string_view) {
            if (step == FileStep::CopyEntry) {
                const char byte = 1;
                if (write(tell, &byte, 1) == 1) {
                    for (;;) pause();
                }
            }
            return std::error_code{};
        });
        copy_folder_into_place(source, destination);
        _exit(0);
    }
    close(stopped[1]);
    char byte = 0;
    const bool told = read(stopped[0], &byte, 1) == 1;
    close(stopped[0]);
    return told ? child : -1;
}

TEST(CopyIntoPlaceKilled, TheNextLaunchRemovesWhatAKilledCopyLeftButNeverALiveCopy) {
    testing::TempDir dir;
    dir.write("LIBRARIES/libraries.cfg", "LIB::standard\n");
    dir.write("LIBRARIES/symbols/roads.sym", "ROADS\n");
    const std::string source = dir.text("LIBRARIES");
    const std::string destination = dir.text("OSTREL/default");
    const fs::path folder = dir.path() / "OSTREL";

    const pid_t other = start_stopped_copy(source, destination);
    ASSERT_GT(other, 0);
    const auto left = others_in(folder, "default");
    ASSERT_EQ(left.size(), 2u) << "the other copy's partial folder and its owner file";

    // The other launcher is still copying: a copy made meanwhile leaves its partial copy alone.
    EXPECT_EQ(copy_folder_into_place(source, destination), PlacedCopy::Copied);
    EXPECT_EQ(dir.read("OSTREL/default/symbols/roads.sym"), "ROADS\n");
    EXPECT_EQ(others_in(folder, "default"), left);

    kill(other, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(other, &status, 0), other);
    ASSERT_TRUE(WIFSIGNALED(status));
    // The next launch finds the folder made since, and removes what the killed copy left.
    copy_folder_content(source, destination);
    EXPECT_EQ(dir.read("OSTREL/default/libraries.cfg"), "LIB::standard\n");
    EXPECT_EQ(others_in(folder, "default"), std::vector<std::string>{}) << "the killed copy's";
}

}  // namespace
}  // namespace nex
