// The quoting of Windows command lines, checked on its own and against the C runtime's parser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/command_line.h"

namespace {

using nex::platform::build_command_line;
using nex::platform::quote_argument;

/// How the Microsoft C runtime splits a command line into arguments after the program name
/// (the documented rules of CommandLineToArgvW, 2008 and later).
std::vector<std::string> split_arguments(const std::string& line) {
    std::vector<std::string> args;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i == line.size()) break;
        std::string arg;
        // Blanks end an argument only while this is false. Quotes may open and close in the middle
        // of an argument, so it is tracked per character rather than per argument.
        bool quoted = false;
        while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
            // Backslashes are counted before they are copied, because their meaning depends on
            // whether a quote follows the run.
            std::size_t backslashes = 0;
            while (i < line.size() && line[i] == '\\') ++backslashes, ++i;
            if (i < line.size() && line[i] == '"') {
                // Before a quote each pair stands for one backslash, and an odd one left over
                // makes the quote literal. Three backslashes and a quote give one backslash and a
                // quote; two give one backslash, and the quote opens or closes.
                arg.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    arg += '"';
                } else if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                    // A doubled quote inside quotes is one literal quote and the quoted part goes
                    // on. The step here passes the first quote, the shared step below the second.
                    arg += '"';
                    ++i;
                } else {
                    quoted = !quoted;
                }
                ++i;
            } else {
                arg.append(backslashes, '\\');
                // The run may have ended at the end of the line or at a blank outside quotes; then
                // there is no character to take and the loop ends.
                if (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
                    arg += line[i++];
                }
            }
        }
        // Pushed even when empty, so that `""` counts as an argument.
        args.push_back(arg);
    }
    return args;
}

struct QuoteCase {
    std::string argument;
    std::string quoted;
};

class QuoteArgument : public ::testing::TestWithParam<QuoteCase> {};

// Reading back alone would also accept needless quotes, so the exact text is compared as well.
TEST_P(QuoteArgument, QuotesOnlyWhatTheParserWouldSplitOrUnescape) {
    const auto& c = GetParam();
    EXPECT_EQ(quote_argument(c.argument), c.quoted);
    EXPECT_EQ(split_arguments(quote_argument(c.argument)), std::vector<std::string>{c.argument});
}

// A trailing backslash is doubled only when a closing quote follows it: `C:\no\blanks\` stays as
// it is, while the one in `C:\Site A\` would otherwise escape that quote. In `a\"b` the backslash
// becomes two and the quote adds a third.
INSTANTIATE_TEST_SUITE_P(
    Table, QuoteArgument,
    ::testing::Values(QuoteCase{"-p", "-p"}, QuoteCase{"", "\"\""},
                      QuoteCase{"C:\\Projects\\Site A", "\"C:\\Projects\\Site A\""},
                      QuoteCase{"C:\\no\\blanks\\", "C:\\no\\blanks\\"},
                      QuoteCase{"C:\\Site A\\", "\"C:\\Site A\\\\\""},
                      QuoteCase{"C:\\Site A\\\\", "\"C:\\Site A\\\\\\\\\""},
                      QuoteCase{"say \"hi\"", "\"say \\\"hi\\\"\""},
                      QuoteCase{"a\\\"b", "\"a\\\\\\\"b\""}, QuoteCase{"\"", "\"\\\"\""},
                      QuoteCase{"tab\there", "\"tab\there\""},
                      QuoteCase{"line\nfeed", "\"line\nfeed\""},
                      QuoteCase{"a&b|c^d<e>", "a&b|c^d<e>"},
                      QuoteCase{"été à Paris", "\"été à Paris\""}));

TEST(BuildCommandLine, ProgramThenEachArgumentReadBackWhole) {
    const std::vector<std::string> args{"-p", "C:\\P\\Site A\\", "", "-cw", "x\"y"};
    const std::string line = build_command_line("C:\\Program Files\\Korvel\\kv.exe", args);
    // rfind from position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(line.rfind("\"C:\\Program Files\\Korvel\\kv.exe\" -p ", 0), 0u) << line;
    auto read_back = split_arguments(line);
    ASSERT_FALSE(read_back.empty());
    // The splitter reads the program like any other argument, which works here because its path
    // holds no quote and does not end in a backslash.
    EXPECT_EQ(read_back.front(), "C:\\Program Files\\Korvel\\kv.exe");
    read_back.erase(read_back.begin());
    EXPECT_EQ(read_back, args);
}

TEST(BuildCommandLine, NoArgumentsIsTheProgramAlone) {
    EXPECT_EQ(build_command_line("C:\\Windows\\System32\\cmd.exe", {}),
              "C:\\Windows\\System32\\cmd.exe");
}

}  // namespace
