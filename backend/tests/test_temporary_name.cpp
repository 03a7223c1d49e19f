// Held temporary files beside a target, as saves and copies make them, and the check that tells a
// killed one's leftovers from those of a save or copy still running.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"
#include "utils/temporary_name.h"

namespace nex {
namespace {

// One thread makes held files beside a target while another looks for abandoned ones: a file
// caught between its creation and its hold would be taken for a killed process's and removed
// under its owner, a save failing or a copy losing its folder.
TEST(HeldTemporary, AFileJustMadeIsNeverTakenForAbandoned) {
    constexpr int kFiles = 3000;
    testing::TempDir dir;
    const auto target = dir.path() / "default";
    // Each file, once made, moves on still held, so that the folder looked at stays small.
    const auto made_folder = dir.path() / "made";
    std::filesystem::create_directory(made_folder);
    std::atomic<bool> making{true};
    std::vector<HeldTemporary> held;
    std::thread maker([&] {
        held.reserve(kFiles);
        for (int i = 0; i < kFiles; ++i) {
            std::error_code error;
            auto file = hold_temporary_beside(target, ".owner", error);
            if (!file) {
                ADD_FAILURE() << error.message();
                break;
            }
            std::filesystem::rename(file->path, made_folder / file->path.filename());
            held.push_back(std::move(*file));
        }
        making = false;
    });
    std::set<std::filesystem::path> taken;
    while (making) {
        for (auto& path : abandoned_temporaries(dir.path(), ".default.", ".owner")) {
            taken.insert(std::move(path));
        }
    }
    maker.join();
    EXPECT_EQ(taken.size(), 0U) << "first: " << (taken.empty() ? "" : taken.begin()->string());
    EXPECT_EQ(held.size(), static_cast<std::size_t>(kFiles));

    // Let go, every one of them is a leftover.
    const std::size_t made = held.size();
    held.clear();
    EXPECT_EQ(abandoned_temporaries(made_folder, ".default.", ".owner").size(), made);
}

}  // namespace
}  // namespace nex
