// The executable cache for network drives: first launch, reuse, what forces a fresh copy, every
// failure falling back to the network path, and two launches of one executable at once. The
// "network" is a folder that the fake platform lists as a network drive; the messages and events
// reach the pages through the real reports and a headless shell.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "main/app_handle.h"
#include "state/executable_cache.h"
#include "state/roots.h"
#include "support/command_harness.h"
#include "support/reported_lines.h"
#include "utils/file_fault.h"
#include "utils/file_hash.h"
#include "utils/folder_size.h"
#include "utils/path.h"

namespace nex {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using ::testing::ElementsAre;

/// One event as the main window's page received it.
struct PageEvent {
    std::string event;
    Json payload;
};

// Builds a folder on the pretended network drive with an executable, three configuration files and
// twenty data parts, about a megabyte in all, and collects the events for the main window in a
// list that the tests drain.
class CacheTest : public testing::PackageTest {
protected:
    CacheTest() : PackageTest("pkg/NEX/app/nex") {
        exe_ = dir_.write("net/App/app.exe", std::string(4096, 'x'));
        dir_.write("net/App/PROGRAMDATA/LAUNCH.txt", "L::1");
        dir_.write("net/App/PROGRAMDATA/system.conf", "S::1");
        dir_.write("net/App/PROGRAMDATA/graphical.conf", "G::1");
        for (int i = 0; i < 20; ++i)
            dir_.write("net/App/data/part" + std::to_string(i) + ".bin", std::string(50000, 'd'));
        // Puts the cache inside the test's temporary folder, where cache_root() looks for it.
        fake().env["LOCALAPPDATA"] = dir_.text("local");
#ifdef _WIN32
        // The temporary folder's drive plays a mapped network drive.
        fake().network_drive_listing_value =
            "OK           " + dir_.text().substr(0, 2) + "        \\\\srv\\share\r\n";
#else
        fake().network_mount_points_value = {dir_.text("net")};
#endif
        commands_.shell().set_event_sink(
            [this](const std::string& window, const std::string& event, const Json& payload) {
                // Launches may run on a second thread, so both the sink and the reader take the
                // lock.
                std::lock_guard hold(mutex_);
                if (window == "main") events_.push_back({event, payload});
            });
    }

    // An empty path stands for exe_ as it is at the time of the call, so a test that reassigns
    // exe_ changes what is launched.
    Executable prepare(const std::string& path = "", AppTypes app = AppTypes::KV) {
        return commands_.executables().prepare_launch(
            Executable{path.empty() ? exe_ : path, app, "2.1"});
    }
    std::vector<PageEvent> events() {
        std::lock_guard hold(mutex_);
        // Takes the events and leaves the list empty, so each call gives only what came since the
        // previous one. Tests call it and ignore the answer to discard the events of their
        // preparation.
        return std::exchange(events_, {});
    }
    /// The user messages among the events, as "LEVEL text".
    std::vector<std::string> messages() {
        std::vector<std::string> texts;
        // This drains the list too: progress events are skipped here and cannot be fetched
        // afterwards.
        for (const auto& e : events()) {
            if (e.event == "display_backend_log")
                texts.push_back(e.payload["log_type"].get<std::string>() + " " +
                                e.payload["content"].get<std::string>());
        }
        return texts;
    }
    std::string cache_root() {
        return normal_form(dir_.text("local/Temp/VQR"));
    }
    // The cache folder is named after the hash of the executable's content. It is computed afresh
    // at each call, so once the executable changes this names the new folder; the file must be
    // readable, since the hash is dereferenced unchecked.
    std::string cached_exe() {
        return join_names(cache_root(), {*hash_file(exe_), "app.exe"});
    }
    /// Each copied entry takes a while, so the copy lasts several progress periods.
    ScopedFileFault slow_copy() {
        return ScopedFileFault([](FileStep step, std::string_view) {
            if (step == FileStep::CopyEntry)
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
            // An empty error code lets the step go on, so the hook only adds delay.
            return std::error_code{};
        });
    }

    std::string exe_;
    AppHandle handle_{commands_.shell(), commands_.state()};
    // Built from handle_, so it is declared after it: members are destroyed in reverse order, and
    // the publication ends before the handle does.
    AppHandlePublication handle_published_{handle_};
    std::mutex mutex_;
    std::vector<PageEvent> events_;
};

// The expected messages, in the "LEVEL text" form that messages() returns.
const std::string kLog = "LOG " + std::string(kDownloadMessage);
const std::string kInfo = "INFO " + std::string(kReadyMessage);
const std::string kError = "ERROR " + std::string(kCacheFailedMessage);

TEST_F(CacheTest, ALocalExecutableIsAnsweredResolvedWithoutAnything) {
    // With neither a mount point nor a drive listing, no path counts as being on the network.
    fake().network_mount_points_value.clear();
    fake().network_drive_listing_value.reset();
    dir_.write("pkg/LOGICIELS/KV/kv.exe", "MZ");
    const auto prepared = prepare("<EXECUTABLES>\\KV\\kv.exe");
    EXPECT_EQ(prepared.diskpath, resolve_relative_path(state(), "<EXECUTABLES>\\KV\\kv.exe"));
    EXPECT_THAT(prepared.diskpath, ::testing::StartsWith(normal_form(dir_.text("pkg/LOGICIELS"))));
    EXPECT_EQ(prepared.version, "2.1");
    EXPECT_TRUE(events().empty());
    // Not even the root of the cache is created for a local executable.
    EXPECT_FALSE(fs::exists(platform::fs_path(cache_root())));
}

TEST_F(CacheTest, FirstLaunchCopiesTheFolderWithRisingProgressThenReady) {
    const ScopedFileFault slow = slow_copy();
    const auto prepared = prepare();
    EXPECT_EQ(prepared.diskpath, cached_exe());
    // A SHA-256 digest in hex has 64 digits, which is the length of the cache folder's name.
    EXPECT_EQ(
        fs::path(platform::fs_path(prepared.diskpath)).parent_path().filename().string().size(),
        64u);
    const auto all = events();
    // The download message, two or more progress events and the ready message. Stopping here also
    // keeps front(), back() and the loop bounds below valid.
    ASSERT_GE(all.size(), 4u);
    EXPECT_EQ(all.front().payload["content"], kDownloadMessage);
    EXPECT_EQ(all.back().payload["content"], kReadyMessage);
    std::vector<std::uint32_t> progress;
    for (std::size_t i = 1; i + 1 < all.size(); ++i) {
        ASSERT_EQ(all[i].event, "network_launch_progress");
        // Comparing the dumped text also checks the order of the keys, which ordered_json keeps.
        // The progress value is taken from the event itself, so only the shape and the version are
        // tested here.
        EXPECT_EQ(all[i].payload.dump(),
                  Json({{"exec_version", "2.1"}, {"progress", all[i].payload["progress"]}}).dump());
        progress.push_back(all[i].payload["progress"].get<std::uint32_t>());
    }
    ASSERT_GE(progress.size(), 2u) << "the copy should outlast a progress period";
    EXPECT_EQ(progress.back(), 100u);
    // The final 100 is sent once; a rounded-up value before the end must not announce completion
    // early.
    EXPECT_EQ(std::count(progress.begin(), progress.end(), 100u), 1);
    for (std::size_t i = 0; i + 1 < progress.size(); ++i) {
        EXPECT_GT(progress[i], 0u);
        EXPECT_LT(progress[i], progress[i + 1]);
    }
    EXPECT_TRUE(fs::exists(
        platform::fs_path(join_names(cache_root(), {*hash_file(exe_), "data", "part19.bin"}))));
    // No folder with the ".partial" suffix remains beside the finished one.
    EXPECT_FALSE(
        fs::exists(platform::fs_path(join_path(cache_root(), *hash_file(exe_) + ".partial"))));
}

TEST_F(CacheTest, AnUpToDateCacheIsReusedWithItsConfigurationRefreshed) {
    prepare();
    events();
    // The length does not change, so a comparison of folder sizes would miss this edit. The new
    // content arrives because the configuration is refreshed even when the rest is reused.
    dir_.write("net/App/PROGRAMDATA/LAUNCH.txt", "L::2");  // same size, new content
    EXPECT_EQ(prepare().diskpath, cached_exe());
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(dir_.read("local/Temp/VQR/" + *hash_file(exe_) + "/PROGRAMDATA/LAUNCH.txt"), "L::2");
}

// Growth inside folders named exactly "logs" or "APPLOGS" is ignored at any depth, while "Logs"
// and "applogs" count like other folders because the names are matched with their case.
TEST_F(CacheTest, WhatForcesAFreshCopy) {
    struct Case {
        std::string change;  // a file written in the network folder
        bool copies;
    };
    for (const Case& c :
         {Case{"net/App/logs/run.log", false}, Case{"net/App/data/APPLOGS/a.log", false},
          Case{"net/App/data/Logs/run.log", true}, Case{"net/App/applogs/a.log", true},
          Case{"net/App/data/new.bin", true}}) {
        // Brings the cache up to date with the previous row's change, so that only this row's file
        // can cause a copy.
        prepare();
        events();
        dir_.write(c.change, "grown");
        EXPECT_EQ(prepare().diskpath, cached_exe()) << c.change;
        const std::vector<std::string> expected =
            c.copies ? std::vector<std::string>{kLog, kInfo} : std::vector<std::string>{};
        EXPECT_EQ(messages(), expected) << c.change;
    }
}

// With system.conf gone, a copy finished a moment ago is still not accepted, and the second launch
// copies again. The same folder launched as FX reuses that copy in silence.
TEST_F(CacheTest, AMissingConfigurationFileCopiesAtEveryLaunchButNotForFarnex) {
    fs::remove(platform::fs_path(dir_.text("net/App/PROGRAMDATA/system.conf")));
    prepare();
    events();
    prepare();
    EXPECT_EQ(messages(), (std::vector<std::string>{kLog, kInfo}));
    prepare("", AppTypes::FX);
    EXPECT_TRUE(events().empty());
}

TEST_F(CacheTest, ANewBuildGetsANewFolderAndTheOldOneStays) {
    prepare();
    // Must be read before the executable is rewritten, since cached_exe() hashes the current file.
    const std::string old_folder = *parent_of(cached_exe());
    // The same length with other bytes: only the hash can tell the two builds apart.
    dir_.write("net/App/app.exe", std::string(4096, 'y'));
    const auto prepared = prepare();
    EXPECT_EQ(prepared.diskpath, cached_exe());
    EXPECT_NE(*parent_of(prepared.diskpath), old_folder);
    EXPECT_TRUE(fs::exists(platform::fs_path(join_path(old_folder, "app.exe"))));
}

TEST_F(CacheTest, EveryFailureTellsTheUserAndLaunchesFromTheNetwork) {
    struct Case {
        std::string name;
        std::function<void()> arrange;
        // Without a value no step matches, because comparing a step with an empty optional is
        // false; the arrangement alone then causes the failure.
        std::optional<FileStep> failing;
        std::string failing_path;  // "" for every path
    };
    const std::string exe_folder = normal_form(dir_.text("net/App"));
    const std::vector<Case> cases = {
        {"no LOCALAPPDATA", [this] { fake().env.erase("LOCALAPPDATA"); }, std::nullopt, ""},
        {"executable unreadable", [this] { exe_ = dir_.text("net/App/missing.exe"); }, std::nullopt,
         ""},
        {"old cache not removable",
         [this] {
             // A complete copy followed by a larger network folder leaves an outdated cache, which
             // the next launch has to remove first.
             prepare();
             dir_.write("net/App/data/new.bin", "grown");
         },
         FileStep::Remove, ""},
        {"folder not measurable", [] {}, FileStep::Measure, exe_folder},
        {"an entry not copied", [] {}, FileStep::CopyEntry,
         normal_form(dir_.text("net/App/data/part7.bin"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        // Drops the events of the arrangement, which runs before the fault is installed so that
        // its own copy can succeed.
        events();
        const ScopedFileFault fault([&c](FileStep step, std::string_view path) {
            const bool hit = step == c.failing &&
                             (c.failing_path.empty() || normal_form(path) == c.failing_path);
            return hit ? std::make_error_code(std::errc::io_error) : std::error_code{};
        });
        EXPECT_EQ(prepare().diskpath, normal_form(exe_));
        const auto told = messages();
        ASSERT_FALSE(told.empty());
        // Only the last message is fixed, as a download message may come before the error.
        EXPECT_EQ(told.back(), kError);
        // Nothing half-copied is left to launch.
        std::error_code none;
        // With an error code the iterator does not throw when the cache root does not exist; it is
        // simply at its end and the loop is skipped.
        for (const auto& entry : fs::directory_iterator(platform::fs_path(cache_root()), none)) {
            EXPECT_FALSE(entry.path().filename().string().ends_with(".partial")) << entry.path();
        }
        // Undoes what the first two cases changed, so that the next case starts from a working
        // setup.
        fake().env["LOCALAPPDATA"] = dir_.text("local");
        exe_ = dir_.text("net/App/app.exe");
    }
}

// The link net/App/share points to net, which holds the folder being copied, so following it would
// never finish. The launch falls back to the network path and no cache folder is left.
TEST_F(CacheTest, ALinkToTheNetworkFolderAboveIsAFailedDownload) {
    if (!dir_.link("net", "net/App/share")) GTEST_SKIP() << testing::kNoLinks;
    testing::ReportedLines reported;
    EXPECT_EQ(prepare().diskpath, normal_form(exe_));
    EXPECT_EQ(messages().back(), kError);
    EXPECT_EQ(reported.text(), "Could not copy directory : the link " + dir_.text("net/App/share") +
                                   " leads back into the copy\n");
    EXPECT_FALSE(fs::exists(platform::fs_path(join_path(cache_root(), *hash_file(exe_)))));
}

// The slowed copy gives the two launches time to overlap. A single pair of messages shows that one
// of them copied and the other used the result.
TEST_F(CacheTest, TwoLaunchesAtOnceMakeOneCopy) {
    const ScopedFileFault slow = slow_copy();
    Executable first, second;
    std::thread other([&] { first = prepare(); });
    second = prepare();
    // Joined before `first` is read, since the other thread writes it.
    other.join();
    EXPECT_EQ(first.diskpath, cached_exe());
    EXPECT_EQ(second.diskpath, cached_exe());
    EXPECT_EQ(messages(), (std::vector<std::string>{kLog, kInfo}));
}

TEST(FolderSize, LogFoldersCountNothingAndLinksTheirOwnLength) {
    testing::TempDir dir;
    dir.write("tree/a.bin", std::string(10, 'a'));
    dir.write("tree/logs/run.log", std::string(100, 'l'));
    dir.write("tree/sub/APPLOGS/run.log", std::string(100, 'l'));
    dir.write("tree/sub/b.bin", std::string(7, 'b'));
    const std::string big = dir.write("outside/big.bin", std::string(5000, 'x'));
    // 10 + 7 bytes: the two log files of 100 bytes each add nothing.
    EXPECT_EQ(folder_size(dir.text("tree")), 17u);
    std::error_code error;
    fs::create_symlink(platform::fs_path(big), platform::fs_path(dir.text("tree/big.lnk")), error);
    // The second link is tried only if the first succeeded, so `error` still holds the first
    // failure at the skip below.
    if (!error)
        fs::create_directory_symlink(platform::fs_path(dir.text("outside")),
                                     platform::fs_path(dir.text("tree/out.lnk")), error);
    if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();
    // The length the listing reports for the link itself: its target's length here, none on
    // Windows.
    const auto own = [&](const char* link) -> std::uint64_t {
#ifdef _WIN32
        static_cast<void>(link);
        return 0;
#else
        return fs::read_symlink(platform::fs_path(dir.text(link))).native().size();
#endif
    };
    EXPECT_EQ(folder_size(dir.text("tree")), 17u + own("tree/big.lnk") + own("tree/out.lnk"));
    // A missing folder has no size at all, which differs from an empty one with size 0.
    EXPECT_EQ(folder_size(dir.text("missing")), std::nullopt);
}

TEST(ProgressPercentage, RoundsHalvesUpAndSaturates) {
    EXPECT_EQ(progress_percentage(0, 1000), 0u);
    EXPECT_EQ(progress_percentage(5, 1000), 1u);  // 0.5 rounds away from zero
    EXPECT_EQ(progress_percentage(994, 1000), 99u);
    EXPECT_EQ(progress_percentage(1000, 1000), 100u);
    EXPECT_EQ(progress_percentage(1500, 1000), 150u);  // never capped
    EXPECT_EQ(progress_percentage(0, 0), 0u);          // not a number
    // A division by zero that gives infinity ends at the largest 32-bit unsigned value.
    EXPECT_EQ(progress_percentage(1, 0), 4294967295u);
}

}  // namespace
}  // namespace nex
