// The real Linux platform: process starts, environment, languages and the network mounts.
#ifndef _WIN32

#include <gtest/gtest.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_posix.h"

namespace {

using nex::platform::current;
using nex::platform::SpawnOptions;

SpawnOptions captured() {
    SpawnOptions options;
    options.capture_output = true;
    return options;
}

TEST(PosixSpawn, BothStreamsCapturedWhileTheProgramFillsThemInAnyOrder) {
    // A megabyte to standard error before a megabyte to standard output: a reader that waits for
    // the end of one stream before reading the other would block the program for good.
    const std::string script =
        "head -c 1048576 /dev/zero | tr '\\0' e >&2; head -c 1048576 /dev/zero | tr '\\0' o;"
        "head -c 70000 /dev/zero | tr '\\0' E >&2; exit 3";
    ::alarm(120);  // a deadlock kills the suite rather than hanging it
    // The script leaves with 3 so that the exit code cannot be mistaken for a default of 0. Its
    // last burst of 70000 bytes is also larger than a usual Linux pipe buffer of 65536.
    const auto result = current().spawn("/bin/sh", {"-c", script}, captured());
    ::alarm(0);
    ASSERT_TRUE(result.started) << result.error;
    EXPECT_EQ(result.exit_code, 3);
    // Whole strings are compared, so lost, doubled or swapped pieces show up as well as a wrong
    // size. Standard error must hold its two bursts in the order written.
    EXPECT_EQ(result.output, std::string(1048576, 'o'));
    EXPECT_EQ(result.error_output, std::string(1048576, 'e') + std::string(70000, 'E'));
}

TEST(PosixSpawn, ArgumentsReachTheProgramWholeWithoutAShell) {
    // printf reuses its format for each further argument, so every argument ends in a bar. A shell
    // would have expanded $HOME and split the text at blanks and at the semicolon; the empty
    // argument shows as two bars in a row.
    const auto result = current().spawn(
        "/usr/bin/printf", {"%s|", "a b", "", "$HOME", "it's;&|*", "\"q\" \\"}, captured());
    ASSERT_TRUE(result.started) << result.error;
    EXPECT_EQ(result.output, "a b||$HOME|it's;&|*|\"q\" \\|");
    EXPECT_EQ(result.exit_code, 0);
}

TEST(PosixSpawn, StandardInputIsEmpty) {
    // Without arguments cat copies standard input until it ends. If the test's own input were
    // passed on, this could wait on a terminal.
    const auto result = current().spawn("/bin/cat", {}, captured());
    ASSERT_TRUE(result.started) << result.error;
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.exit_code, 0);
}

TEST(PosixSpawn, MissingProgramIsNotStartedAndSaysWhy) {
    // Runs with and without capture, since a failed start must be reported in both modes. The
    // expected text is the C library's message for ENOENT.
    for (const bool capture : {false, true}) {
        SpawnOptions options;
        options.capture_output = capture;
        const auto result = current().spawn("/nonexistent/program", {}, options);
        EXPECT_FALSE(result.started);
        EXPECT_EQ(result.error, "No such file or directory");
    }
}

/// The processes whose parent is this test, from /proc.
std::vector<std::string> children() {
    std::vector<std::string> found;
    const std::string parent = std::to_string(::getpid());
    std::error_code error;
    // A process may end between being listed and being opened, and many entries of /proc are not
    // processes; both fail to give a line and are skipped. A zombie keeps its entry until its
    // status is collected, which is what the caller relies on.
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        std::ifstream stat{entry.path() / "stat"};
        std::string line;
        if (!std::getline(stat, line)) continue;
        // pid (name) state ppid ...: the name may hold blanks, so read after the last ')'.
        std::istringstream rest{line.substr(line.rfind(')') + 1)};
        std::string state, ppid;
        // For "12 (a b) S 7 1" the rest is " S 7 1": the state is read just to get past it, and 7
        // is the parent.
        if (rest >> state >> ppid && ppid == parent) found.push_back(line);
    }
    return found;
}

TEST(PosixSpawn, ProgramNotWaitedForLeavesNoZombie) {
    // A child left over from an earlier test would be counted as this one's, so the list must
    // start out empty.
    ASSERT_TRUE(children().empty());
    const auto result = current().spawn("/bin/true", {}, {});
    ASSERT_TRUE(result.started) << result.error;
    // The program ends at once; its entry must go away without anyone asking for its status.
    std::vector<std::string> left = children();
    // Polls for up to 1000 * 10 ms, about ten seconds, and stops as soon as the list is empty.
    for (int i = 0; i < 1000 && !left.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        left = children();
    }
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(left.empty()) << left.front();
}

/// Sets environment variables for one test and puts the old values back.
class Environment : public ::testing::Test {
protected:
    void set(const std::string& name, const std::optional<std::string>& value) {
        // Only the first change of a name records its old value. A test may set the same variable
        // twice, as the language test does, and the second call must not save the test's own value
        // as the original.
        if (saved_.count(name) == 0) {
            const char* old = std::getenv(name.c_str());
            // The text is copied before the variable changes, because the pointer from getenv may
            // not survive that. A variable that was not set is saved as nullopt, so restoring
            // removes it again.
            saved_[name] = old ? std::optional<std::string>{old} : std::nullopt;
        }
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
    void TearDown() override {
        // set() finds every name already saved here and so inserts nothing into the map being
        // walked.
        for (const auto& [name, value] : saved_) set(name, value);
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// For bytes, nullopt means that the variable is removed, while an empty string sets it to nothing;
// the lookup has to tell the two apart. A successful lookup has an empty reason.
struct EnvCase {
    std::optional<std::string> bytes;
    std::optional<std::string> value;
    std::string reason;
};

class StrictEnvironment : public Environment, public ::testing::WithParamInterface<EnvCase> {};

TEST_P(StrictEnvironment, ValueOnlyWhenValidUtf8) {
    set("NEX_TEST_VARIABLE", GetParam().bytes);
    const auto lookup = current().environment("NEX_TEST_VARIABLE");
    EXPECT_EQ(lookup.value, GetParam().value);
    EXPECT_EQ(lookup.reason, GetParam().reason);
}

// The rejected bytes sit at the limits of UTF-8: C0 AF would be "/" in two bytes, ED A0 80 would
// be U+D800, and F4 90 80 80 would be U+110000, one past the last code point. E2 82 lacks its
// third byte, and the valid "ab" before it does not rescue the value.
INSTANTIATE_TEST_SUITE_P(
    Table, StrictEnvironment,
    ::testing::Values(EnvCase{"C:\\Users\\Caf\xC3\xA9", "C:\\Users\\Caf\xC3\xA9", ""},
                      EnvCase{"", "", ""}, EnvCase{"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", ""},
                      EnvCase{std::nullopt, std::nullopt, "variable missing"},
                      EnvCase{"caf\xE9", std::nullopt, "not valid Unicode"},       // windows-1252
                      EnvCase{"\xC0\xAF", std::nullopt, "not valid Unicode"},      // overlong
                      EnvCase{"\xED\xA0\x80", std::nullopt, "not valid Unicode"},  // surrogate
                      EnvCase{"\xF4\x90\x80\x80", std::nullopt, "not valid Unicode"},  // too big
                      EnvCase{"ab\xE2\x82", std::nullopt, "not valid Unicode"}));      // cut

struct LanguageCase {
    std::map<std::string, std::optional<std::string>> variables;
    std::vector<std::string> languages;
};

class PreferredLanguages : public Environment,
                           public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(PreferredLanguages, LanguageListThenLocaleVariablesAsTags) {
    // Clears all four variables first, so the settings of the machine running the test cannot add
    // languages to the result.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) set(name, std::nullopt);
    for (const auto& [name, value] : GetParam().variables) set(name, value);
    EXPECT_EQ(current().preferred_languages(), GetParam().languages);
}

// In the first row the empty item between the colons, the empty LC_ALL and the locale "C" add
// nothing, and "de_DE.UTF-8" loses its encoding to become "de-DE". The second row shows that
// LC_ALL does not hide LANG, the third drops the modifier after "@", and the fourth lists a
// language found twice just once.
INSTANTIATE_TEST_SUITE_P(
    Table, PreferredLanguages,
    ::testing::Values(
        LanguageCase{{{"LANGUAGE", "pt_BR:fr::en"},
                      {"LC_ALL", ""},
                      {"LC_MESSAGES", "C"},
                      {"LANG", "de_DE.UTF-8"}},
                     {"pt-BR", "fr", "en", "de-DE"}},
        LanguageCase{{{"LC_ALL", "en_GB.ISO-8859-1"}, {"LANG", "fr_FR.UTF-8"}}, {"en-GB", "fr-FR"}},
        LanguageCase{{{"LC_MESSAGES", "ca_ES@valencia"}, {"LANG", "POSIX"}}, {"ca-ES"}},
        LanguageCase{{{"LANGUAGE", "fr_FR"}, {"LANG", "fr_FR.UTF-8"}}, {"fr-FR"}},
        LanguageCase{{{"LANG", "C.UTF-8"}}, {}}, LanguageCase{{}, {}}));

TEST(NetworkMounts, NetworkFileSystemsOnlyWithTheirEscapesDecoded) {
    const std::string mounts =
        "/dev/sda1 / ext4 rw,relatime 0 0\n"
        "proc /proc proc rw,nosuid 0 0\n"
        "//srv/share /mnt/Site\\040A cifs rw,vers=3.0 0 0\n"
        "srv:/export /net/export nfs4 rw 0 0\n"
        "tmpfs /run tmpfs rw 0 0\n"
        "user@host:/ /home/u/remote\\011tab\\134x fuse.sshfs rw 0 0\n"
        "srv:/old /net/old nfs rw 0 0\n"
        "broken-line\n"
        "//srv/s /mnt/smb smb3 rw 0 0\n";
    // The result keeps the order of the table and is chosen by the type in the third field.
    // Escapes are octal: \040 is a blank, \011 a tab and \134 a backslash. The line without fields
    // is skipped and does not end the reading.
    EXPECT_EQ(nex::platform::posix::network_mounts_in(mounts),
              (std::vector<std::string>{"/mnt/Site A", "/net/export", "/home/u/remote\ttab\\x",
                                        "/net/old", "/mnt/smb"}));
    EXPECT_TRUE(nex::platform::posix::network_mounts_in("").empty());
}

TEST(PosixFacts, PathTextsAndSystemFacts) {
    // Backslashes count as separators even here, where a native path could hold them as ordinary
    // characters.
    EXPECT_EQ(nex::platform::fs_path("a\\b/c").native(), "a/b/c");
    EXPECT_EQ(nex::platform::path_text(nex::platform::fs_path("/tmp/\xC3\xA9t\xC3\xA9")),
              "/tmp/\xC3\xA9t\xC3\xA9");
    const auto executable = current().executable_path();
    ASSERT_TRUE(executable.has_value());
    // Ties the test to the name of its executable: renaming the build target means changing this
    // text too.
    EXPECT_EQ(std::filesystem::path(*executable).filename(), "test_platform_posix");
    EXPECT_EQ(current().os_family(), "Linux");
    EXPECT_EQ(current().system_program("xdg-open"), "/usr/bin/xdg-open");
    EXPECT_FALSE(current().network_drive_listing().has_value());
}

#ifdef __GLIBC__
// A sanitizer's allocator stands in for the C library's, whose counts the test reads.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kLibraryAllocator = false;
#elif defined(__has_feature)
// __has_feature gets its own branch, since a compiler without it could not parse the call in an
// #if. Here it is used in a plain constant expression, where it expands to 0 or 1.
constexpr bool kLibraryAllocator =
    !__has_feature(address_sanitizer) && !__has_feature(thread_sanitizer);
#else
constexpr bool kLibraryAllocator = true;
#endif

// Once a large block has been freed, the allocator would take the next blocks up to its size from
// its own heap and keep their memory after they are freed; each is mapped on its own instead.
TEST(PosixMemory, LargeBlocksAreMappedOnTheirOwnAfterALargerOneWasFreed) {
    if (!kLibraryAllocator) GTEST_SKIP() << "a sanitizer's allocator";
    // Has to run before the first allocation below, as it changes how the allocator treats the
    // blocks that follow. The setting is not undone afterwards.
    nex::platform::return_large_blocks_when_freed();
    constexpr std::size_t kMiB = 1024 * 1024;
    // The order matters: by default, freeing the mapped 8 MiB block would raise the allocator's
    // threshold to that size, and the 4 MiB and 512 KiB requests would then be served from the
    // heap.
    for (const std::size_t size : {8 * kMiB, 4 * kMiB, kMiB / 2}) {
        // hblks counts the blocks currently mapped on their own. Taking it anew in each round
        // makes the checks relative, so mappings made elsewhere in the process do not matter.
        const std::size_t mapped = mallinfo2().hblks;
        // volatile keeps the compiler from dropping the write, and with it an allocation that is
        // otherwise unused.
        auto* block = static_cast<volatile char*>(std::malloc(size));
        ASSERT_NE(block, nullptr);
        block[size - 1] = 1;
        EXPECT_EQ(mallinfo2().hblks, mapped + 1) << size << " bytes";
        std::free(const_cast<char*>(block));
        // Back to the earlier count means that the block was unmapped and its memory returned to
        // the system, not kept for reuse.
        EXPECT_EQ(mallinfo2().hblks, mapped) << size << " bytes";
    }
}
#endif

}  // namespace

#endif
