/*
 * Checks how the launcher decides on kiosk mode, which window requests that mode sends, and the
 * order in which start-up shows and closes windows. The headless shell records each request as a
 * line of text and can be told to fail one or to lack a window, so most checks compare lists of
 * lines. In the start-up tests a launcher gets its arguments and a fake platform, and its setup
 * starts a task that goes on after the call returns. The tests therefore wait for a number of
 * requests, or end the launcher, before they look at the results. The log file is found through
 * the APPDATA folder given to the fake platform.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "main/kiosk.h"
#include "main/log.h"
#include "main/startup.h"
#include "support/fake_platform.h"
#include "support/headless_shell.h"
#include "support/reported_lines.h"
#include "support/temp_dir.h"

namespace nex {
namespace {

using testing::HeadlessShell;

// The short and long forms count as the same flag, so giving both is a repeat and turns it off. A
// value, a help or version request, or an unknown argument also gives false, without a message.
TEST(KioskFlag, OnlyAPlainFlagGivenOnceTurnsItOn) {
    const std::pair<std::vector<std::string>, bool> cases[] = {
        {{}, false},
        {{"--kiosk"}, true},
        {{"-k"}, true},
        {{"--kiosk", "-k"}, false},
        {{"-k", "-k"}, false},
        {{"--kiosk=true"}, false},
        {{"--kiosk=1"}, false},
        {{"-k", "value"}, false},
        {{"--help"}, false},
        {{"-h"}, false},
        {{"--version"}, false},
        {{"--kiosk", "--help"}, false},
        {{"--other"}, false},
        {{"--Kiosk"}, false},
    };
    for (const auto& [args, on] : cases) {
        ::testing::internal::CaptureStdout();
        testing::ReportedLines reported;
        EXPECT_EQ(parse_kiosk_flag(args), on) << (args.empty() ? "" : args[0]);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");  // help and version print nothing
        EXPECT_EQ(reported.take(), "");
    }
}

TEST(Kiosk, SetKioskSendsFourRequestsInOrderWhateverFails) {
    for (bool on : {true, false}) {
        HeadlessShell shell;
        // The first of the four requests fails, and the other three must still be sent.
        shell.fail("set_fullscreen");
        set_kiosk(shell, "main", on);
        // Full screen takes the flag itself and the other three take its opposite: with kiosk on,
        // the window can't be resized, minimised or closed.
        const std::string flag = on ? "on" : "off", other = on ? "off" : "on";
        EXPECT_EQ(shell.requests(),
                  (std::vector<std::string>{
                      "set_fullscreen main " + flag, "set_resizable main " + other,
                      "set_minimizable main " + other, "set_closable main " + other}));
    }
}

TEST(Kiosk, ToggleTwiceGoesFullScreenAndBack) {
    HeadlessShell shell;
    // The answer is the state after the change, so the first toggle gives true and the second
    // false.
    EXPECT_TRUE(toggle_kiosk(shell));
    EXPECT_TRUE(is_kiosk(shell, "main"));
    EXPECT_FALSE(shell.window("main").closable);
    EXPECT_FALSE(shell.window("main").minimizable);
    EXPECT_FALSE(shell.window("main").resizable);
    EXPECT_FALSE(toggle_kiosk(shell));
    EXPECT_FALSE(is_kiosk(shell, "main"));
    EXPECT_TRUE(shell.window("main").closable);
    EXPECT_TRUE(shell.window("main").resizable);
}

TEST(Kiosk, FailuresAnswerFalseWithTheirTexts) {
    HeadlessShell failing;
    failing.fail("is_fullscreen");
    testing::ReportedLines reported;
    EXPECT_FALSE(is_kiosk(failing, "main"));
    // A toggle has to know the current state first. When that can't be read it answers false and
    // leaves the window as it was, so two calls report the same line twice.
    EXPECT_FALSE(toggle_kiosk(failing));
    EXPECT_EQ(reported.take(),
              "Could not determine window fullscreen status : is_fullscreen failed\n"
              "Could not determine window fullscreen status : is_fullscreen failed\n");
    EXPECT_FALSE(failing.window("main").fullscreen);

    HeadlessShell no_main;
    no_main.remove_window("main");
    EXPECT_FALSE(toggle_kiosk(no_main));
    // take also clears what it returns: only the line reported since the last call is left here.
    EXPECT_EQ(reported.take(), "Could not retrieve main window\n");
}

// The launcher started in a temporary package tree with a fake platform.
class StartupTest : public ::testing::Test {
protected:
    // The first path decides where the logs go, and the second makes NEX/app the program's folder,
    // which the log is later checked for.
    StartupTest() {
        fake_.env["APPDATA"] = appdata_.text();
        fake_.executable_path_value = package_.text("NEX/app/nex");
    }
    static std::string log_text(const testing::TempDir& appdata) {
        std::string text;
        for (const auto& entry :
             std::filesystem::directory_iterator(appdata.path() / "VQR" / "NEX" / "logs")) {
            text += appdata.read(std::filesystem::relative(entry.path(), appdata.path()).string());
        }
        return text;
    }
    // Runs the setup hook and waits for the start-up task to end.
    std::vector<std::string> start(HeadlessShell& shell, std::vector<std::string> args,
                                   std::size_t last_requests) {
        launcher_.emplace(std::move(args), fake_);
        launcher_->setup(shell);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Polling ends at the expected count or after ten seconds. On a timeout the shorter list
        // is returned, and the caller's comparison shows what is missing.
        while (shell.requests().size() < last_requests &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The extra wait gives a request beyond the expected number time to appear, and lets the
        // task finish what follows its last request.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return shell.requests();
    }

    testing::TempDir appdata_, package_;
    testing::FakePlatform fake_;
    // Declared last, so it is destroyed first, while the platform and the temporary folders still
    // exist. Being optional, it can also be ended earlier by a test.
    std::optional<Launcher> launcher_;
};

TEST_F(StartupTest, KioskIsAppliedBeforeTheLoopThenSplashClosedAndMainShown) {
    for (bool kiosk : {true, false}) {
        HeadlessShell shell;
        ::testing::internal::CaptureStdout();
        auto requests =
            start(shell, kiosk ? std::vector<std::string>{"-k"} : std::vector<std::string>{}, 7);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(),
                  "Initializing...\nDone initializing.\n");
        const std::string on = kiosk ? "on" : "off", off = kiosk ? "off" : "on";
        // The four kiosk requests are sent even when the flag is absent, then with full screen off
        // and the others on. They come after the splash screen is shown and before it is closed.
        EXPECT_EQ(requests, (std::vector<std::string>{
                                "show_window splashscreen on", "set_fullscreen main " + on,
                                "set_resizable main " + off, "set_minimizable main " + off,
                                "set_closable main " + off, "close_window splashscreen",
                                "show_window main on"}));
        EXPECT_EQ(shell.window("main").fullscreen, kiosk);
        // The shell lives only for this round of the loop while the launcher belongs to the
        // fixture, so the launcher has to end first.
        launcher_.reset();
    }
    const auto log = log_text(appdata_);
    EXPECT_NE(log.find("NEX-BRENMAR_VERSION :: 2.4.0\n"), std::string::npos) << log;
    EXPECT_NE(log.find("EXECUTABLE_PATH :: " + package_.text("NEX/app") + "\n"), std::string::npos)
        << log;
}

// The sanitizer builds catch a task that outlives what it writes to.
TEST_F(StartupTest, ALauncherEndedAtOnceFinishesItsStartUpTaskFirst) {
    HeadlessShell shell;
    ::testing::internal::CaptureStdout();
    launcher_.emplace(std::vector<std::string>{}, fake_);
    launcher_->setup(shell);
    // Nothing waits before this line, so ending the launcher must itself wait for the task. That
    // is why the last request can be checked straight after.
    launcher_.reset();
    ::testing::internal::GetCapturedStdout();
    ASSERT_FALSE(shell.requests().empty());
    EXPECT_EQ(shell.requests().back(), "show_window main on");
}

TEST_F(StartupTest, FailureRowsGoToTheLogFileOnly) {
    struct Case {
        const char* remove;
        const char* fail;
        const char* logged;
        bool environment;
        std::size_t requests;  // what the shell sees until the task ends
    };
    // A normal start makes seven requests. Without the main window only the splash screen's show
    // is left, and the version row is not logged. Without the splash screen its show and close
    // drop out, which leaves five. A failing show_window still counts as a request, so all seven
    // are seen.
    const Case cases[] = {
        {"main", nullptr, "[ERROR] - Could not show main window\n", false, 1},
        {"splashscreen", nullptr, "[ERROR] - Could not close splashscreen\n", true, 5},
        {nullptr, "show_window", "[ERROR] - Could not show main window\n", true, 7},
    };
    for (const auto& c : cases) {
        // A new folder for each case keeps the rows of an earlier case out of the log being
        // searched.
        testing::TempDir appdata;
        fake_.env["APPDATA"] = appdata.text();
        HeadlessShell shell;
        if (c.remove) shell.remove_window(c.remove);
        if (c.fail) shell.fail(c.fail);
        ::testing::internal::CaptureStdout();
        start(shell, {}, c.requests);
        ::testing::internal::GetCapturedStdout();
        launcher_.reset();
        const auto log = log_text(appdata);
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_EQ(log.find("NEX-BRENMAR_VERSION") != std::string::npos, c.environment) << log;
        if (c.remove && std::string(c.remove) == "main") {
            // With no main window to show, the splash screen must stay open, or no window would be
            // left.
            EXPECT_TRUE(shell.window("splashscreen").visible);
        }
    }
}

}  // namespace
}  // namespace nex
