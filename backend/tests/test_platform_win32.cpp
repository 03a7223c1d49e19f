// The real Win32 platform on the system it is built for: wide calls with UTF-8 texts, the facts of
// the machine, and programs started with their output captured.
#include <windows.h>
// After windows.h, which they need.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <shellapi.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/temp_dir.h"

namespace nex {
namespace {

using ::testing::AnyOf;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;
namespace fs = std::filesystem;

// run_child sets this variable before it starts this program again, and play_child_part reads it
// in the new process. Unset or empty, the process runs the tests as usual.
constexpr wchar_t kChildVariable[] = L"NEX_TEST_CHILD";

// Writes straight to the Win32 handle, so line ends are not translated and null characters pass
// through: the tests compare the captured bytes exactly.
void write_out(DWORD stream, const std::string& bytes) {
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(stream), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                nullptr);
}

// The first call, given no buffer, only counts the bytes; the second fills a string of exactly
// that size. The length is passed explicitly, so no terminator is counted or written. A text of
// one euro sign is one wide character and gives 3 bytes. An empty text gives 0 from the first call
// and so an empty string.
std::string utf8(std::wstring_view wide) {
    std::string out(
        static_cast<std::size_t>(::WideCharToMultiByte(
            CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr)),
        '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(),
                          static_cast<int>(out.size()), nullptr, nullptr);
    return out;
}

// This program, started again by the tests, plays the started program: the variable names its
// part, played before any test runs.
int play_child_part() {
    wchar_t buffer[32];
    const DWORD length = ::GetEnvironmentVariableW(kChildVariable, buffer, 32);
    // The call returns 0 for a missing or empty variable, and a size above the buffer's when the
    // value does not fit. Either way no part is played and the tests run.
    if (length == 0 || length >= 32) return 0;
    const std::wstring_view part{buffer, length};
    // A part that matches no branch still reaches ExitProcess, with code 0 and no output, so a
    // child given a part never goes on to run the tests itself.
    if (part == L"args") {
        // Each argument as the C runtime's parser reads it back, ended by a null character.
        int count = 0;
        // The array and its texts come as one block, which the single LocalFree below releases.
        wchar_t** args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
        // Starts at 1 because entry 0 is the program. An empty argument still writes its null
        // character, which is how split_at_nulls can tell it from no argument at all.
        for (int i = 1; i < count; ++i) write_out(STD_OUTPUT_HANDLE, utf8(args[i]) + '\0');
        ::LocalFree(args);
    } else if (part == L"stdin") {
        std::size_t total = 0;
        char chunk[4096];
        DWORD got = 0;
        // The loop ends on a failed read as well as on a read of 0 bytes: a pipe whose writer has
        // closed reports a failure, while an empty device reports 0 bytes.
        while (::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), chunk, sizeof chunk, &got, nullptr) &&
               got > 0) {
            total += got;
        }
        write_out(STD_OUTPUT_HANDLE, "read " + std::to_string(total));
    } else if (part == L"flood") {
        // Far more than a pipe holds, on both streams in turn: a reader of one stream only
        // would leave this program blocked on the other.
        const std::string chunk(4096, 'x');
        // 256 rounds of 4096 bytes put 1,048,576 bytes on each stream, the sizes
        // BothOutputStreamsAreDrainedAtOnce expects.
        for (int i = 0; i < 256; ++i) {
            write_out(STD_OUTPUT_HANDLE, chunk);
            write_out(STD_ERROR_HANDLE, chunk);
        }
    } else if (part == L"exe") {
        // The text in brackets takes the place of a missing path, so the comparison in the parent
        // fails with a readable value.
        write_out(STD_OUTPUT_HANDLE,
                  platform::current().executable_path().value_or("(no executable path)"));
    }
    ::ExitProcess(0);
}
// The initializer of this variable runs the part before main is entered, so the test framework
// never sees the arguments of a child. The value itself is never read.
[[maybe_unused]] const int child_part = play_child_part();

/// Sets a variable of this process for the life of the object.
class ScopedVariable {
public:
    // Only the pointer to the name is kept, so the name must outlive the object; the callers pass
    // literals or kChildVariable. The value is needed only during the call.
    ScopedVariable(const wchar_t* name, const wchar_t* value) : name_(name) {
        ::SetEnvironmentVariableW(name, value);
    }
    // A null value deletes the variable. An earlier value is not put back, so use names that
    // nothing else in the process relies on.
    ~ScopedVariable() { ::SetEnvironmentVariableW(name_, nullptr); }
    // A copy would delete the variable while the first object still counts on it.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const wchar_t* name_;
};

platform::Platform& real() {
    return platform::current();
}

// An unknown path gives an empty text here; ExecutablePathNamesThisProgram is the test that
// insists on a path.
std::string this_program() {
    return real().executable_path().value_or("");
}

// The child inherits the variable from this process, so it has to be set before spawn; it goes
// away on return, and programs started later play no part. The last parameter lets a test start a
// copy of this program from another folder.
platform::SpawnResult run_child(const wchar_t* part, const std::vector<std::string>& args,
                                const std::string& program = this_program()) {
    const ScopedVariable child{kChildVariable, part};
    platform::SpawnOptions options;
    options.capture_output = true;
    options.no_window = true;
    return real().spawn(program, args, options);
}

// Each part ends at a null character, so empty parts are kept and a text after the last null is
// dropped: "a", null, null, "b" gives "a" and "".
std::vector<std::string> split_at_nulls(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1) {
        parts.push_back(text.substr(start, end - start));
    }
    return parts;
}

TEST(Win32Platform, ExecutablePathNamesThisProgram) {
    const auto path = real().executable_path();
    ASSERT_TRUE(path.has_value());
    EXPECT_THAT(*path, EndsWith("\\test_platform_win32.exe"));
    EXPECT_EQ(path->substr(1, 2), ":\\");
    EXPECT_TRUE(fs::is_regular_file(platform::fs_path(*path)));
}

TEST(Win32Platform, ExecutablePathInAFolderWithAccentsAndEuro) {
    testing::TempDir dir;
    // The bytes spell the folder "Lanceur été €", with two-byte letters and a three-byte sign.
    const std::string copy = dir.text("Lanceur \xC3\xA9t\xC3\xA9 \xE2\x82\xAC\\nex.exe");
    fs::create_directories(platform::fs_path(copy).parent_path());
    fs::copy_file(platform::fs_path(this_program()), platform::fs_path(copy));
    // The copy holds the same code, so it plays the "exe" part and prints its own path. Equality
    // needs both directions to work: starting from a UTF-8 path and reading the wide path back as
    // UTF-8.
    const auto result = run_child(L"exe", {}, copy);
    ASSERT_TRUE(result.started) << result.error;
    EXPECT_EQ(result.output, copy);
}

TEST(Win32Platform, EnvironmentInStrictUtf8) {
    const ScopedVariable text{L"NEX_TEST_TEXT", L"L\u00e9a \u20ac \U0001F600"};
    const auto found = real().environment("NEX_TEST_TEXT");
    // The literal is split after \xA9 because the "a" that follows is a hexadecimal digit and
    // would be read as part of the escape. The last character is a surrogate pair in wide text and
    // four bytes in UTF-8.
    EXPECT_EQ(found.value,
              "L\xC3\xA9"
              "a \xE2\x82\xAC \xF0\x9F\x98\x80");

    // A lone surrogate has no UTF-8 form: the variable counts as absent.
    const wchar_t lone[] = {L'a', 0xD800, L'b', 0};
    const ScopedVariable broken{L"NEX_TEST_BROKEN", lone};
    const auto invalid = real().environment("NEX_TEST_BROKEN");
    EXPECT_EQ(invalid.value, std::nullopt);
    EXPECT_EQ(invalid.reason, "not valid Unicode");

    const auto missing = real().environment("NEX_TEST_NOT_SET");
    EXPECT_EQ(missing.value, std::nullopt);
    EXPECT_EQ(missing.reason, "variable missing");
}

TEST(Win32Platform, EnvironmentEmptyAndLongValues) {
    const ScopedVariable empty{L"NEX_TEST_EMPTY", L""};
    // Windows returns length 0 for an empty variable as for a missing one; the answer must still
    // be an empty text here, not an absent value.
    EXPECT_EQ(real().environment("NEX_TEST_EMPTY").value, "");
    // Longer than the first buffer: the value is read again at its size.
    const std::wstring long_value(5000, L'\u00e9');
    const ScopedVariable long_variable{L"NEX_TEST_LONG", long_value.c_str()};
    const auto found = real().environment("NEX_TEST_LONG");
    ASSERT_TRUE(found.value.has_value());
    // 5000 wide characters of two UTF-8 bytes each make 10000 bytes, so a value cut at any buffer
    // size shows up.
    EXPECT_EQ(*found.value, utf8(long_value));
}

TEST(Win32Platform, AccountAndMachineNames) {
    const auto user = real().environment("USERNAME").value;
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(real().account_name(), user);
    // An account may have no display name, so only a name that is present is checked: it must not
    // be empty.
    const auto display = real().display_name();
    if (display) {
        EXPECT_FALSE(display->empty());
    }

    const auto dns = real().dns_host_name();
    const auto physical = real().physical_dns_host_name();
    ASSERT_TRUE(dns.has_value());
    ASSERT_TRUE(physical.has_value());
    // The NetBIOS name is the upper-case head of the host name (15 characters at most).
    const auto netbios = real().environment("COMPUTERNAME").value;
    ASSERT_TRUE(netbios.has_value());
    // A host called workstation-paris-7 has 19 characters, so its head is workstation-par. Both
    // sides are lowered because only the NetBIOS name is in upper case.
    EXPECT_EQ(platform::lower_case(*netbios),
              platform::lower_case(dns->substr(0, std::min<std::size_t>(dns->size(), 15))));
}

TEST(Win32Platform, SystemDescription) {
    EXPECT_EQ(real().os_family(), "Windows");
    const auto description = real().os_description();
    ASSERT_TRUE(description.has_value());
    // The whole text has to match, as "Windows 10.0.22631 (Workstation)" does; a missing build
    // number or any text after the bracket fails.
    EXPECT_TRUE(std::regex_match(
        *description,
        std::regex(R"(Windows \d+\.\d+\.\d+ \((Workstation|Server|Domain Controller)\))")))
        << *description;
    EXPECT_THAT(real().machine_architecture(), AnyOf("x86_64", "arm64"));
}

TEST(Win32Platform, PreferredLanguagesBeginWithTheUserInterfaceLanguage) {
    const auto languages = real().preferred_languages();
    ASSERT_FALSE(languages.empty());
    wchar_t name[LOCALE_NAME_MAX_LENGTH];
    // The returned count includes the terminator, and 0 means failure.
    ASSERT_GT(::LCIDToLocaleName(::GetUserDefaultUILanguage(), name, LOCALE_NAME_MAX_LENGTH, 0), 0);
    EXPECT_EQ(languages.front(), utf8(name));
    // Tags use hyphens: fr-FR passes, while fr_FR fails.
    for (const auto& tag : languages)
        EXPECT_TRUE(std::regex_match(tag, std::regex("[A-Za-z0-9-]+")));
}

TEST(Win32Platform, LowerCaseWithTheFullMapping) {
    const std::pair<std::string, std::string> cases[] = {
        {"OPER7", "oper7"},
        {"\xC3\x89LO\xC3\x8FSE", "\xC3\xA9lo\xC3\xAFse"},  // ÉLOÏSE
        {"\xC4\xB0LKER", "i\xCC\x87lker"},                 // İ: i and a dot above
        {"\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3", "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82"},  // final sigma
        {"\xCE\xA3\xCE\x91", "\xCF\x83\xCE\xB1"},    // a sigma that begins a word
        {"\xCE\xA3", "\xCF\x83"},                    // alone: no cased letter before
        {"\xCE\x9F\xCE\xA3.", "\xCE\xBF\xCF\x82."},  // the word ends at the dot
        {"\xCE\x9F\xCE\xA3'\xCE\x91", "\xCE\xBF\xCF\x83'\xCE\xB1"},  // an apostrophe inside a word
        {"", ""},
    };
    for (const auto& [text, lowered] : cases)
        EXPECT_EQ(platform::lower_case(text), lowered) << text;
}

TEST(Win32Platform, SystemProgramsComeFromTheSystemFolders) {
    wchar_t system[MAX_PATH];
    ASSERT_GT(::GetSystemDirectoryW(system, MAX_PATH), 0u);
    EXPECT_EQ(real().system_program("cmd.exe"), utf8(system) + "\\cmd.exe");
    // explorer.exe lives in the Windows folder itself on Windows, in both folders under wine.
    const std::string explorer = real().system_program("explorer.exe");
    EXPECT_THAT(explorer, EndsWith("\\explorer.exe"));
    EXPECT_TRUE(fs::is_regular_file(platform::fs_path(explorer))) << explorer;
    // A name found in neither folder is still answered with a path in the system folder, so a
    // returned path is no proof that the program exists.
    EXPECT_EQ(real().system_program("no-such-program.exe"), utf8(system) + "\\no-such-program.exe");
}

TEST(Win32Platform, CommandInterpreterOutputAndExitCode) {
    platform::SpawnOptions options;
    options.capture_output = true;
    options.no_window = true;
    const std::string cmd = real().system_program("cmd.exe");
    const auto echoed = real().spawn(cmd, {"/C", "echo", "hello"}, options);
    ASSERT_TRUE(echoed.started) << echoed.error;
    EXPECT_EQ(echoed.output, "hello\r\n");
    EXPECT_EQ(echoed.exit_code, 0);
    // The interpreter itself ends with the given code, which must come back unchanged.
    const auto exited = real().spawn(cmd, {"/C", "exit", "3"}, options);
    EXPECT_EQ(exited.exit_code, 3);
}

TEST(Win32Platform, ArgumentsReachTheProgramUnchanged) {
    // Backslashes matter only before a quote. The path with "Program Files" holds a blank and ends
    // in a backslash: once quoted, that backslash must be doubled, or it would escape the closing
    // quote. The empty argument vanishes unless it is written as a pair of quotes. The last entry
    // arrives literally only if no command interpreter stands between.
    const std::vector<std::string> args = {
        "plain",
        "two words",
        "",
        "tab\there",
        "quote\"inside",
        R"(back\slash)",
        R"(trailing\)",
        R"(C:\Program Files\App\)",
        R"(\\server\share\a b\)",
        R"(\"already\" \\")",
        "L\xC3\xA9"
        "a \xE2\x82\xAC \xF0\x9F\x98\x80",
        "&|<>^%PATH%",
    };
    const auto result = run_child(L"args", args);
    ASSERT_TRUE(result.started) << result.error;
    EXPECT_EQ(split_at_nulls(result.output), args);
}

TEST(Win32Platform, StartedProgramReadsAClosedInput) {
    const auto result = run_child(L"stdin", {});
    ASSERT_TRUE(result.started) << result.error;
    // The part answers only after its input ends, so "read 0" shows that the child neither waited
    // for input nor received a byte.
    EXPECT_EQ(result.output, "read 0");
}

TEST(Win32Platform, BothOutputStreamsAreDrainedAtOnce) {
    const auto result = run_child(L"flood", {});
    ASSERT_TRUE(result.started) << result.error;
    EXPECT_EQ(result.output.size(), 256u * 4096u);
    EXPECT_EQ(result.error_output.size(), 256u * 4096u);
}

TEST(Win32Platform, StartWithoutCaptureReturnsAtOnce) {
    // Only the start and the empty output are checked; the exit code is left out.
    const auto result = real().spawn(real().system_program("cmd.exe"), {"/C", "exit", "0"},
                                     platform::SpawnOptions{true, false});
    EXPECT_TRUE(result.started) << result.error;
    EXPECT_TRUE(result.output.empty());
}

TEST(Win32Platform, MissingProgramIsNotStartedAndSaysWhy) {
    testing::TempDir dir;
    const auto result =
        real().spawn(dir.text("missing.exe"), {}, platform::SpawnOptions{true, true});
    EXPECT_FALSE(result.started);
    // Error 2 is the Windows code for a file not found. The temporary folder exists and only the
    // program is missing; a missing folder would give error 3.
    EXPECT_THAT(result.error, HasSubstr("(error 2)"));
}

TEST(Win32Platform, DefaultHandlerOfAMissingFileFails) {
    testing::TempDir dir;
    const auto error = real().open_with_default_handler(dir.text("missing.nexdoc"));
    // The optional holds the failure text, so a value is what this test needs.
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->empty());
}

TEST(Win32Platform, NetworkDriveListingFromNetUse) {
    EXPECT_TRUE(real().network_drive_listing().has_value());
    EXPECT_TRUE(real().network_mount_points().empty());
}

TEST(Win32Platform, PathTextsRoundTripThroughWideCharacters) {
    // Raw literals take no escapes, so the UTF-8 bytes stand in ordinary literals between them.
    const std::string text = R"(C:\Users\L)"
                             "\xC3\xA9"
                             R"(a\)"
                             "\xE2\x82\xAC"
                             R"(\)"
                             "\xF0\x9F\x98\x80";
    EXPECT_EQ(platform::fs_path(text).native(), L"C:\\Users\\L\u00e9a\\\u20ac\\\U0001F600");
    EXPECT_EQ(platform::path_text(platform::fs_path(text)), text);
}

}  // namespace
}  // namespace nex
