// Opening a project: the argument lists, Ostrel's libraries copy, the line on standard output and
// the started program, which is the test child program, started for real.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "state/launch.h"
#include "state/roots.h"
#include "support/command_harness.h"
#include "utils/encoding.h"
#include "utils/path.h"

namespace nex {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using Json = nlohmann::ordered_json;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The launches start real programs; the rest of the launch sees the fake platform.
platform::Platform& real_platform = platform::current();

const std::string kChild = NEX_TEST_CHILD;

/// Sets NEX_TEST_CHILD_MODE, which the started child inherits, for the life of the object.
class ChildMode {
public:
    // Changes this process's own environment, so the object has to exist before run_executable
    // starts the child.
    explicit ChildMode(const std::string& modes) { set(modes.c_str()); }
    ~ChildMode() { set(nullptr); }
    // A copy's destructor would clear the variable while the first object still relies on it.
    ChildMode(const ChildMode&) = delete;
    ChildMode& operator=(const ChildMode&) = delete;

private:
    // Null means remove. On Windows _putenv_s deletes a variable given an empty value, so both
    // branches leave it unset rather than empty.
    static void set(const char* value) {
#ifdef _WIN32
        _putenv_s("NEX_TEST_CHILD_MODE", value ? value : "");
#else
        value ? setenv("NEX_TEST_CHILD_MODE", value, 1) : unsetenv("NEX_TEST_CHILD_MODE");
#endif
    }
};

/// What the child prints for `args`.
std::string child_output(const std::vector<std::string>& args) {
    // One line per argument, then the report that standard input was at its end: {"-p", "P"} gives
    // "-p\nP\nstdin: eof\n". An empty argument still shows, as a blank line.
    std::string out;
    for (const auto& arg : args) out += arg + "\n";
    return out + "stdin: eof\n";
}

// One row of the table below. The rows are brace-initialised by position, so reordering the fields
// would silently swap the two flags.
struct ArgumentCase {
    AppTypes app;
    bool create;
    bool show_startup;
    // The value for "-c"; nullopt means there is no configuration folder to pass.
    std::optional<std::string> config;
    std::vector<std::string> expected;
};

class LaunchArguments : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(LaunchArguments, FollowTheApplicationType) {
    const auto& c = GetParam();
    EXPECT_EQ(launch_arguments(c.app, "P", c.create, c.show_startup, c.config), c.expected);
}

// In the KV and KVM rows the flags append "-n" (create) before "-cw" (startup window flag), and a
// configuration is ignored. The OL rows ignore both flags and add "-c" only when there is a
// configuration. FX gets the project alone even with everything set.
INSTANTIATE_TEST_SUITE_P(
    Table, LaunchArguments,
    ::testing::Values(ArgumentCase{AppTypes::KV, false, false, "C", {"-p", "P"}},
                      ArgumentCase{AppTypes::KV, false, true, std::nullopt, {"-p", "P", "-cw"}},
                      ArgumentCase{AppTypes::KV, true, false, std::nullopt, {"-p", "P", "-n"}},
                      ArgumentCase{AppTypes::KV, true, true, "C", {"-p", "P", "-n", "-cw"}},
                      ArgumentCase{
                          AppTypes::KVM, true, true, std::nullopt, {"-p", "P", "-n", "-cw"}},
                      ArgumentCase{AppTypes::OL, true, true, "C", {"-p", "P", "-c", "C"}},
                      ArgumentCase{AppTypes::OL, false, false, std::nullopt, {"-p", "P"}},
                      ArgumentCase{AppTypes::FX, true, true, "C", {"-p", "P"}}));

TEST(ListDebugForm, QuotesEveryItemAndEscapes) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "[]"},
        {{"-p", R"(C:\Site A\P1)"}, R"(["-p", "C:\\Site A\\P1"])"},
        {{"say \"hi\""}, R"(["say \"hi\""])"},
        {{"a\tb\r\nc", std::string("nul\0", 4)}, R"(["a\tb\r\nc", "nul\0"])"},
        {{"\x01\x1b\x7f", "\xC2\x85", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC"},
         "[\"\\u{1}\\u{1b}\\u{7f}\", \"\\u{85}\", \"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC\"]"},
    };
    for (const auto& [items, expected] : cases) EXPECT_EQ(list_debug_form(items), expected);
}

// The index counts bytes and points at the start of the bad sequence, not at the byte that breaks
// it: "\xE2\x82" answers 0. In the last row "ok" takes 2 bytes, the euro sign 3 and "ok" 2, so the
// lone byte is at 7.
TEST(FirstInvalidUtf8, IndexOfTheFirstMalformedSequence) {
    const std::vector<std::pair<std::string, std::optional<std::size_t>>> cases = {
        {"", std::nullopt},
        {"caf\xC3\xA9 \xF0\x9F\x98\x80", std::nullopt},
        {"caf\xE9", 3},               // windows-1252 é
        {"ab\xED\xA0\x80", 2},        // a surrogate
        {"\xE2\x82", 0},              // cut short
        {"x\xC0\x80", 1},             // overlong
        {"\xF4\x90\x80\x80", 0},      // beyond U+10FFFF
        {"ok\xE2\x82\xACok\x80", 7},  // a lone continuation byte after valid text
    };
    for (const auto& [bytes, expected] : cases)
        EXPECT_EQ(first_invalid_utf8(bytes), expected) << bytes;
}

// On Windows the arguments travel as one command line, where blanks split, quotes group and a
// backslash before a quote escapes it. Hence the trailing backslashes, the inner quote and the
// empty item; the shell characters would change if a shell stood in between.
TEST(RunExecutable, EachArgumentReachesTheProgramWholeWithAClosedInput) {
    const std::vector<std::string> args = {"-p",
                                           "C:\\Projects\\Site A\\",
                                           "",
                                           "two  blanks",
                                           "tab\there",
                                           "quote\"in",
                                           "\\\\srv\\share\\",
                                           "&|<>^%PATH% $HOME `x` ;",
                                           "\xC3\xA9t\xC3\xA9"};
#ifndef _WIN32
    // A launcher whose own input holds data: the program must still read an empty input.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // Five bytes fit in the pipe's buffer, so this write returns although nobody reads the other
    // end.
    ASSERT_EQ(::write(ends[1], "data\n", 5), 5);
    // Kept so that the test program gets its own input back after the launch.
    const int saved = ::dup(0);
    ::dup2(ends[0], 0);
#endif
    // A child that inherited descriptor 0 would find the pipe's data there, and the "stdin: eof"
    // line expected below would not match.
    const std::string answer = run_executable(real_platform, kChild, args);
#ifndef _WIN32
    ::dup2(saved, 0);
    ::close(saved), ::close(ends[0]), ::close(ends[1]);
#endif
    EXPECT_EQ(answer, child_output(args));
}

// A child blocks once it fills an error pipe that nobody drains. A launch that read standard
// output alone would then wait for text that cannot come, so a regression here shows as a hang
// rather than a failed comparison.
TEST(RunExecutable, StandardErrorFloodedFirstDoesNotHoldTheLaunch) {
    const ChildMode mode{"flood-stderr"};
    EXPECT_EQ(run_executable(real_platform, kChild, {"x"}), child_output({"x"}));
}

// The expected text is the same as for a successful run: the exit status leaves no trace in the
// answer.
TEST(RunExecutable, AnErrorStatusStillAnswersTheOutput) {
    const ChildMode mode{"fail"};
    EXPECT_EQ(run_executable(real_platform, kChild, {"-p", "P"}), child_output({"-p", "P"}));
}

TEST(RunExecutable, OutputThatIsNotUtf8NamesTheFirstBadByte) {
    const ChildMode mode{"invalid-utf8"};
    // Everything before the bad byte. The child's usual output is 16 bytes and "caf" adds 3, so
    // the message must name index 19.
    const std::string valid = child_output({"-p", "P"}) + "caf";
    ::testing::internal::CaptureStderr();
    const std::string answer = run_executable(real_platform, kChild, {"-p", "P"});
    // Unlike a program that cannot start, undecodable output is reported in the answer alone.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(answer, "Could not resolve output : invalid utf-8 sequence from index " +
                          std::to_string(valid.size()));
}

TEST(RunExecutable, AProgramThatCannotStartAnswersAndPrintsWhy) {
    testing::TempDir dir;
    const std::string not_a_program = dir.write("notes.txt", "just text\n");
    // Three programs that the system refuses (absent, plain text, a folder) and two strings with
    // an embedded NUL. The lengths given to std::string matter: without them the text would stop
    // at the NUL, and the last two rows would start the child normally.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {dir.text("missing.exe"), "P"},
        {not_a_program, "P"},
        {dir.text(), "P"},
        // The system would read these only up to the NUL.
        {kChild + std::string("\0x", 2), "P"},
        {kChild, std::string("P\0-n", 4)}};
    for (const auto& [program, project] : cases) {
        ::testing::internal::CaptureStderr();
        const std::string answer = run_executable(real_platform, program, {"-p", project});
        const std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_THAT(answer, StartsWith("Failed to execute process : ")) << program;
        // The reason differs between systems, so the test only demands that there is one after the
        // prefix.
        EXPECT_GT(answer.size(), std::string("Failed to execute process : ").size()) << program;
        EXPECT_EQ(printed, answer + "\n");
    }
}

// A launcher in a package, with the libraries folder and Ostrel's configuration folders under
// its public folder.
class OpenProjectTest : public testing::PackageTest {
protected:
    OpenProjectTest() : PackageTest("pkg/NEX/app/nex") {}

    std::string public_folder(const std::string& relative) {
        return dir_.text("pkg/NEX/app/public/" + relative);
    }
    // Takes the state and the executables from the harness but starts the program through the real
    // platform, so the child's answer shows the arguments that really arrived.
    std::string open(const std::string& project, const Executable& exec, bool show_startup,
                     bool create) {
        return open_project(state(), real_platform, commands_.executables(), project, exec,
                            show_startup, create);
    }
    /// A stored path as the started program receives it.
    std::string resolve(const std::string& path) {
        // Uses the program's own resolution, so an expectation built on it checks which path was
        // passed, not that the path is right. The prefix check in the next test anchors the result
        // to the package's PROJETS folder.
        return platform::system_path_text(resolve_relative_path(state(), path)).value();
    }
};

TEST_F(OpenProjectTest, ProjectResolvedThenTrimmedAndOneLineOnStandardOutput) {
    const std::string project = resolve("<PROJECTS>\\Site A\\P1");
    ASSERT_THAT(project, StartsWith(normal_form(dir_.text("pkg/PROJETS"))));
    ::testing::internal::CaptureStdout();
    // Blanks on both sides, among them an em space (U+2003), which trimming ASCII blanks alone
    // would leave in place.
    const std::string answer = open(" \t<PROJECTS>\\Site A\\P1\xE2\x80\x83\n",
                                    Executable{kChild, AppTypes::KV, "1.0"}, true, true);
    const std::string line = ::testing::internal::GetCapturedStdout();
    const std::vector<std::string> args{"-p", project, "-n", "-cw"};
    EXPECT_EQ(answer, child_output(args));
    // Compares the whole captured output, so any second line would fail the test.
    EXPECT_EQ(line, normal_form(kChild) + " : " + list_debug_form(args) + "\n");
}

// Version 3.2 has no folder under OSTREL, so the launch falls back to "default" and creates it.
// Both flags are true, yet neither "-n" nor "-cw" appears, as the OL rows of the table require.
TEST_F(OpenProjectTest, OstrelIntoMissingFoldersGetsTheWholeLibrariesTree) {
    dir_.write("pkg/NEX/app/public/execs_config/LIBRARIES/assets.conf", "A::1");
    dir_.write("pkg/NEX/app/public/execs_config/LIBRARIES/sets/extra.conf", "E::1");
    const std::string config = public_folder("execs_config/OSTREL/default");
    const std::string answer = open("P", Executable{kChild, AppTypes::OL, "3.2"}, true, true);
    EXPECT_EQ(answer, child_output({"-p", resolve("P"), "-c", normal_form(config)}));
    EXPECT_TRUE(fs::exists(platform::fs_path(config + "/assets.conf")));
    EXPECT_TRUE(fs::exists(platform::fs_path(config + "/sets/extra.conf")));
}

// Here the version's own folder exists and wins over "default". A library file replaces the one of
// the same name, and the user's other files stay; subfolders and links are not copied.
TEST_F(OpenProjectTest, OstrelIntoAnExistingFolderGetsOnlyTheTopFiles) {
    dir_.write("pkg/NEX/app/public/execs_config/LIBRARIES/assets.conf", "A::new");
    dir_.write("pkg/NEX/app/public/execs_config/LIBRARIES/sets/extra.conf", "E::1");
    dir_.write("pkg/NEX/app/public/execs_config/OSTREL/3.2/assets.conf", "A::old");
    dir_.write("pkg/NEX/app/public/execs_config/OSTREL/3.2/user.conf", "U::mine");
    const std::string config = public_folder("execs_config/OSTREL/3.2");
    // Making a link can be refused, on Windows for lack of the privilege. The error is swallowed
    // on purpose: the last check then holds because there was no link to copy.
    std::error_code no_links;
    fs::create_symlink(platform::fs_path(public_folder("execs_config/LIBRARIES/assets.conf")),
                       platform::fs_path(public_folder("execs_config/LIBRARIES/linked.conf")),
                       no_links);

    const std::string answer = open("P", Executable{kChild, AppTypes::OL, "3.2"}, false, false);
    EXPECT_EQ(answer, child_output({"-p", resolve("P"), "-c", normal_form(config)}));
    EXPECT_EQ(dir_.read("pkg/NEX/app/public/execs_config/OSTREL/3.2/assets.conf"), "A::new");
    EXPECT_EQ(dir_.read("pkg/NEX/app/public/execs_config/OSTREL/3.2/user.conf"), "U::mine");
    EXPECT_FALSE(fs::exists(platform::fs_path(config + "/sets")));
    // symlink_status looks at the entry itself, so a copied link would count even if its target
    // were gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(platform::fs_path(config + "/linked.conf"))));
}

// An empty version selects "default" as well, and the missing LIBRARIES folder does not stop the
// folder from being passed.
TEST_F(OpenProjectTest, OstrelWithoutLibrariesStillGetsAnExistingFolder) {
    dir_.write("pkg/NEX/app/public/execs_config/OSTREL/default/user.conf", "U::1");
    const std::string answer = open("P", Executable{kChild, AppTypes::OL, ""}, false, false);
    EXPECT_EQ(answer, child_output({"-p", resolve("P"), "-c",
                                    normal_form(public_folder("execs_config/OSTREL/default"))}));
    // Neither folder exists: no "-c".
    fs::remove_all(platform::fs_path(public_folder("execs_config")));
    EXPECT_EQ(open("P", Executable{kChild, AppTypes::OL, ""}, false, false),
              child_output({"-p", resolve("P")}));
}

TEST_F(OpenProjectTest, ThroughTheDispatcherTheProgramIsStartedByItsPathWithItsArguments) {
    // The dispatcher uses the fake platform: no process starts, and this text stands for what the
    // program printed.
    fake().spawn_result.output = "opened\n";
    const Json exec = {
        {"diskpath", "<EXECUTABLES>\\KV\\kv.exe"}, {"app_id", "KV"}, {"version", "1.0"}};
    ::testing::internal::CaptureStdout();
    // The project ends in a blank, which must be gone from the recorded arguments below.
    const auto answered = answer("open_project", {{"projectPath", "<PROJECTS>\\P1 "},
                                                  {"exec", exec},
                                                  {"showStartup", false},
                                                  {"create", true}});
    ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(answered.ok);
    EXPECT_EQ(answered.value, "opened\n");
    const auto spawns = fake().spawns();
    // Stops the test here when nothing was started, because spawns[0] would then read past the
    // end.
    ASSERT_EQ(spawns.size(), 1u);
    EXPECT_EQ(spawns[0].program, resolve("<EXECUTABLES>\\KV\\kv.exe"));
    EXPECT_EQ(spawns[0].args, (std::vector<std::string>{"-p", resolve("<PROJECTS>\\P1"), "-n"}));
    // The command's answer is the program's output, so the launch has to ask for its capture.
    EXPECT_TRUE(spawns[0].options.capture_output);
    EXPECT_FALSE(spawns[0].options.no_window);
}

}  // namespace
}  // namespace nex
