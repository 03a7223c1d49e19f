/*
 * Exercises the launcher's log from opening to the finished bytes: thinning out old entries,
 * appending whole lines from several threads, and passing messages on to the page. The fixture
 * points a fake platform at temporary folders, so open_log_file creates and rotates files there.
 * The file it returns is stored in an AppState, through which save_console_log writes. backend_log
 * takes no state and reaches one only while an AppHandle is published. Most checks read the log
 * folder back from disk, so names, order and exact text all count.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <regex>
#include <set>
#include <thread>

#include "main/app_handle.h"
#include "main/log.h"
#include "state/roots.h"
#include "support/command_harness.h"
#include "support/fake_platform.h"
#include "support/headless_shell.h"
#include "support/reported_lines.h"
#include "support/temp_dir.h"

namespace nex {
namespace {

namespace fs = std::filesystem;

class LogTest : public ::testing::Test {
protected:
    LogTest() {
        // The log folder hangs off APPDATA, while the executable path only decides what the
        // environment block reports.
        fake_.env["APPDATA"] = appdata_.text();
        fake_.executable_path_value = package_.text("NEX/app/nex");
    }
    fs::path folder() const { return appdata_.path() / "VQR" / "NEX" / "logs"; }
    // Names of files and folders alike, sorted by the set. The iterator throws if the folder does
    // not exist, so something must have created it first.
    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder()))
            names.insert(entry.path().filename().string());
        return names;
    }
    // Finds the log that the launcher opened by skipping names with "2000", the year given to the
    // old logs made here. It returns the first match, so it suits tests with a single fresh log,
    // and gives an empty text when there is none.
    std::string only_log() const {
        for (const auto& name : entries()) {
            if (name.rfind("NEX_", 0) == 0 && name.find("2000") == std::string::npos)
                return appdata_.read("VQR/NEX/logs/" + name);
        }
        return {};
    }

    testing::TempDir appdata_, package_;
    testing::FakePlatform fake_;
};

// The 25 logs and the folder make 26 entries, so the six lowest names are due: the folder, which
// survives, and days 01 to 05. Days 06 to 25 stay, and the new file brings the total to 22.
// Writing day 25 first makes the file times disagree with the names, so sorting by time would keep
// the wrong ones.
TEST_F(LogTest, RotationKeepsTheLastTwentyEntriesByName) {
    // 25 old logs written out of order, plus a folder that sorts among the oldest.
    for (int i = 25; i >= 1; --i) {
        char name[64];
        std::snprintf(name, sizeof name, "VQR/NEX/logs/NEX_2000-01-%02d 10h00m00s.log", i);
        appdata_.write(name, "old\n");
    }
    fs::create_directories(folder() / "NEX_2000-01-00 keep");
    auto file = open_log_file(fake_);
    ASSERT_TRUE(file);
    const auto names = entries();
    EXPECT_EQ(names.size(), 22u);  // the folder stays, 20 kept, the new file
    EXPECT_TRUE(names.count("NEX_2000-01-00 keep"));
    for (int i = 1; i <= 5; ++i)
        EXPECT_FALSE(names.count("NEX_2000-01-0" + std::to_string(i) + " 10h00m00s.log")) << i;
    EXPECT_TRUE(names.count("NEX_2000-01-06 10h00m00s.log"));
    std::regex fresh(R"(NEX_\d{4}-\d{2}-\d{2} \d{2}h\d{2}m\d{2}s\.log)");
    // Exactly one name has the launcher's format without being one of the old logs: the file just
    // opened.
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [&](const std::string& n) {
                                return std::regex_match(n, fresh) &&
                                       n.find("2000-") == std::string::npos;
                            }),
              1);
}

// NTFS orders names without regard to case, so "archive.txt" sorts before "NEX_". With 21 entries
// one has to go, and it must be that one rather than the log of day 01.
TEST_F(LogTest, RotationSortsAStrayLowerCaseNameAsNtfsDoes) {
    // Byte order would put archive.txt after every NEX_ name and keep it for good.
    for (int i = 1; i <= 20; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "VQR/NEX/logs/NEX_2000-01-%02d 10h00m00s.log", i);
        appdata_.write(name, "old\n");
    }
    appdata_.write("VQR/NEX/logs/archive.txt", "");
    ASSERT_TRUE(open_log_file(fake_));
    const auto names = entries();
    EXPECT_FALSE(names.count("archive.txt"));
    EXPECT_TRUE(names.count("NEX_2000-01-01 10h00m00s.log"));
    EXPECT_EQ(names.size(), 21u);
}

// The boundary: twenty entries are counted before the new file exists, so nothing is removed and
// the folder ends up with 21. Adding 100 gives all the numbers three digits, which keeps name
// order equal to number order.
TEST_F(LogTest, TwentyEntriesOrFewerAreAllKept) {
    for (int i = 1; i <= 20; ++i) appdata_.write("VQR/NEX/logs/old" + std::to_string(100 + i), "");
    ASSERT_TRUE(open_log_file(fake_));
    EXPECT_EQ(entries().size(), 21u);
}

TEST_F(LogTest, LinesAreWholeAndExact) {
    AppState state;
    state.log_file = open_log_file(fake_);
    ASSERT_TRUE(state.log_file);
    // A line break inside a message is written as it is; the second line gets no timestamp of its
    // own.
    save_console_log(state, Message{LogType::WARN, "first\nsecond"});
    std::vector<std::thread> writers;
    // Eight threads write 200 lines each, and each thread repeats a letter of its own, so two
    // lines written into each other would show as mixed letters or a wrong length.
    for (int t = 0; t < 8; ++t) {
        writers.emplace_back([&state, t] {
            for (int i = 0; i < 200; ++i)
                save_console_log(state, Message{LogType::DEBUG, std::string(300, char('a' + t))});
        });
    }
    for (auto& w : writers) w.join();
    const std::string text = only_log();
    EXPECT_TRUE(std::regex_search(
        text, std::regex(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2} \[WARN\] - first\nsecond\n)")))
        << text.substr(0, 80);
    // The back-reference demands 299 more of the first letter, 300 in all, so a line holding two
    // threads' letters cannot match.
    std::regex line(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2} \[DEBUG\] - ([a-h])\1{299})");
    std::istringstream lines(text);
    std::string one;
    int debug = 0;
    while (std::getline(lines, one)) {
        // Skips both lines of the warning, whose second line has no tag at all.
        if (one.find("[DEBUG]") == std::string::npos) continue;
        EXPECT_TRUE(std::regex_match(one, line)) << one.substr(0, 60);
        ++debug;
    }
    EXPECT_EQ(debug, 1600);
    // Line ends must be a bare line feed on Windows too, which a stream in text mode would not
    // give.
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

// The log name of a run started `seconds` from now.
std::string log_name_in(int seconds) {
    // Local time, as in the launcher's own file names; a name in UTC would miss the file wherever
    // the zone has an offset.
    const std::time_t at = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() +
                                                                std::chrono::seconds(seconds));
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &at);
#else
    localtime_r(&at, &local);
#endif
    char name[64];
    std::strftime(name, sizeof name, "NEX_%Y-%m-%d %Hh%Mm%Ss.log", &local);
    return name;
}

TEST_F(LogTest, ARunStartedInTheSameSecondAppendsToTheEarlierRunsFile) {
    // Whichever second this run opens in, an earlier run has written that file: from the one
    // before (the launcher's coarse clock can lag this test's by a tick across a second's edge)
    // to several ahead for a loaded machine, fewer than the twenty files the rotation keeps.
    // Where the two clocks still disagree by more (a clock stepped, or lagging on a loaded
    // machine), the launcher opens a file of its own: the round is then made again, three at most.
    constexpr int kFirst = -1, kSeconds = 15;
    // Seconds -1 to 13 make 15 files, under the rotation's limit, so a missing file could not be
    // blamed on it.
    std::vector<std::string> names;
    for (int round = 0; round < 3; ++round) {
        // Starts from an empty folder; otherwise the files of the round before would add to the
        // count that decides whether to stop.
        fs::remove_all(folder());
        names.clear();
        for (int second = kFirst; second < kFirst + kSeconds; ++second) {
            names.push_back(log_name_in(second));
            appdata_.write("VQR/NEX/logs/" + names.back(), "earlier run\n");
        }
        AppState state;
        state.log_file = open_log_file(fake_);
        ASSERT_TRUE(state.log_file);
        save_console_log(state, Message{LogType::INFO, "later run"});
        // Still 15 entries means that the launcher reused one of the prepared names; a file of its
        // own would make 16.
        if (entries().size() == std::size_t{kSeconds}) break;
    }
    EXPECT_EQ(entries().size(), std::size_t{kSeconds});
    int appended = 0;
    for (const auto& name : names) {
        const std::string text = appdata_.read("VQR/NEX/logs/" + name);
        // Opening with truncation would lose this first line, so its presence in each file proves
        // that the launcher appended.
        EXPECT_EQ(text.rfind("earlier run\n", 0), 0u) << name << ": " << text;
        appended += text.find("[INFO] - later run\n") != std::string::npos;
    }
    EXPECT_EQ(appended, 1);
}

TEST_F(LogTest, SaveConsoleLogWritesOnlyTheMessagesItAccepts) {
    AppState state;
    state.log_file = open_log_file(fake_);
    ASSERT_TRUE(state.log_file);
    // The harness takes over the state, log file included, so from here on the test can only log
    // through commands.
    testing::CommandHarness commands(std::move(state));
    // The content must be a text: a number is refused, not converted. The next call has a valid
    // content but an unknown type.
    EXPECT_FALSE(
        commands.answer("save_console_log", {{"msg", {{"log_type", "LOG"}, {"content", 5}}}}).ok);
    EXPECT_FALSE(commands
                     .answer("save_console_log",
                             {{"msg", {{"log_type", "VERBOSE"}, {"content", "refused"}}}})
                     .ok);
    EXPECT_EQ(
        commands.value("save_console_log", {{"msg", {{"log_type", "INFO"}, {"content", "kept"}}}}),
        nullptr);
    // Matches the whole file, so the refused messages left nothing behind, not even a timestamp.
    EXPECT_TRUE(std::regex_match(
        only_log(), std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2} \[INFO\] - kept\n)")))
        << only_log();
}

TEST_F(LogTest, NoAppDataMeansNoLogAndNoCrash) {
    fake_.env.clear();
    testing::HeadlessShell shell;
    std::vector<std::string> events;
    shell.set_event_sink(
        [&](const std::string&, const std::string& event, const nlohmann::ordered_json& payload) {
            events.push_back(event + " " + payload.dump());
        });
    testing::ReportedLines reported;
    AppState state;
    state.log_file = open_log_file(fake_);
    const auto err = reported.take();
    EXPECT_FALSE(state.log_file);
    EXPECT_EQ(err.rfind("Could not find APPDATA directory : ", 0), 0u) << err;
    // Without a log file this has to return quietly; the message is simply lost.
    save_console_log(state, Message{LogType::ERROR, "lost"});
    const AppHandle handle{shell, state};
    AppHandlePublication published(handle);
    // The missing file must not hold back the event to the page, which is the only one the sink
    // records.
    backend_log(Message{LogType::ERROR, "to the page"}, true, true);
    EXPECT_EQ(events, std::vector<std::string>{
                          R"(display_backend_log {"log_type":"ERROR","content":"to the page"})"});
}

// A plain file occupies the folder's path, so listing it fails first and opening the new log fails
// next. The second message is checked only as far as "NEX_", since the rest of the name depends on
// the clock.
TEST_F(LogTest, AFolderThatCannotBeMadeMeansNoLogAndTwoMessages) {
    appdata_.write("VQR/NEX/logs", "a file where the folder should be");
    testing::ReportedLines reported;
    EXPECT_FALSE(open_log_file(fake_));
    const auto err = reported.take();
    EXPECT_EQ(err.rfind("Could not get directory " + appdata_.text("VQR/NEX/logs") + " data : ", 0),
              0u)
        << err;
    EXPECT_NE(err.find("\nCould not open file " + appdata_.text("VQR/NEX/logs/NEX_")),
              std::string::npos)
        << err;
}

TEST_F(LogTest, BackendLogWaitsForTheHandleAndEmitsBeforeWriting) {
    testing::HeadlessShell shell;
    AppState state;
    state.log_file = open_log_file(fake_);
    // A marker that no log can contain: if the sink never ran, the check below would see it
    // instead of the empty text.
    std::string seen_in_file_at_emit = "unset";
    // Reads the log at the moment of the event. It must still be empty, which shows that the event
    // goes out before the line is written.
    shell.set_event_sink([&](const std::string&, const std::string&,
                             const nlohmann::ordered_json&) { seen_in_file_at_emit = only_log(); });
    backend_log(Message{LogType::INFO, "dropped"}, true, true);  // no handle yet
    {
        const AppHandle handle{shell, state};
        AppHandlePublication published(handle);
        backend_log(Message{LogType::INFO, "both"}, true, true);
        backend_log(Message{LogType::INFO, "neither"}, false, false);
        // Without its main window the shell delivers no event, but the line is still logged. An
        // event here would overwrite the captured text with a log that already holds "both".
        shell.remove_window("main");
        backend_log(Message{LogType::INFO, "no main"}, true, true);
    }
    EXPECT_EQ(seen_in_file_at_emit, "");
    const auto text = only_log();
    EXPECT_EQ(text.find("dropped"), std::string::npos);
    EXPECT_NE(text.find("[INFO] - both\n"), std::string::npos);
    EXPECT_EQ(text.find("neither"), std::string::npos);
    EXPECT_NE(text.find("[INFO] - no main\n"), std::string::npos);
}

// Two blocks go into one log, each with more sources missing. The computer name falls back from
// the DNS name to the physical one ("host") and then to "LocalHost". A missing display name
// repeats the account name, as in "oper7 (oper7)", and with neither the line reads "unknown
// (Unknown)".
TEST_F(LogTest, EnvironmentBlockFallsBackLineByLine) {
    testing::HeadlessShell shell;
    AppState state = app_state_in(get_exec_dir(fake_));
    state.log_file = open_log_file(fake_);
    fake_.account_name_value.reset();
    fake_.display_name_value.reset();
    fake_.dns_host_name_value.reset();
    fake_.os_description_value.reset();
    write_environment_info(AppHandle{shell, state}, fake_);
    fake_.physical_dns_host_name_value.reset();
    fake_.account_name_value = "oper7";
    write_environment_info(AppHandle{shell, state}, fake_);
    // Compares the whole file: these lines carry no timestamp, and the path is the executable's
    // folder, not the program itself.
    EXPECT_EQ(only_log(),
              "NEX-BRENMAR_VERSION :: 2.4.0\nEXECUTABLE_PATH :: " + package_.text("NEX/app") +
                  "\nUSER_NAME :: unknown (Unknown)\nCOMPUTER_NAME :: host\nDISTRIBUTION :: "
                  "Unknown Linux\nARCH :: x86_64\n"
                  "NEX-BRENMAR_VERSION :: 2.4.0\nEXECUTABLE_PATH :: " +
                  package_.text("NEX/app") +
                  "\nUSER_NAME :: oper7 (oper7)\nCOMPUTER_NAME :: LocalHost\nDISTRIBUTION :: "
                  "Unknown Linux\nARCH :: x86_64\n");
}

}  // namespace
}  // namespace nex
