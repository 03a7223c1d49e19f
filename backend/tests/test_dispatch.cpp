/*
 * Checks how a page's request becomes an answer: the command's name is matched exactly, its
 * arguments are decoded by the kinds in its table row, and its body runs before the dispatcher
 * returns or on the runtime's workers. Fixture tests go through the command harness; the others
 * call read_args or run_command directly with a state or context they build. Bad arguments end in
 * a rejection before the body runs, while a body that throws is answered with its row's failure
 * value, or rejected if the row has none. Some tests pin the table itself, so adding a command or
 * changing a listed argument kind means updating them too.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <tuple>

#include "support/command_harness.h"
#include "support/reported_lines.h"

namespace nex {
namespace {

using Json = nlohmann::ordered_json;

using testing::CommandAnswer;

class DispatchTest : public ::testing::Test {
protected:
    // Use this form where timing matters: what it returns tells whether the answer came before the
    // dispatcher returned, and can be waited on.
    testing::SentCommand send(const std::string& name, Json args = Json::object()) {
        return commands_.send(name, std::move(args));
    }
    // Gives just the answer, for tests that do not care when it came.
    CommandAnswer answer(const std::string& name, Json args = Json::object()) {
        return commands_.answer(name, std::move(args));
    }

    testing::CommandHarness commands_;
};

TEST_F(DispatchTest, NamesMatchExactly) {
    // Names are neither trimmed nor folded to one case, and the rejection repeats the name as
    // sent: "is_dev " gives "command is_dev  not found", with two spaces.
    for (const char* name : {"IS_DEV", "is_dev ", " is_dev", "isDev", "", "is_dev\n"}) {
        auto sent = send(name);
        // An unknown name has no row to say where it runs, so it is refused on the spot.
        EXPECT_TRUE(sent.answered_before_return);
        // This has to stop the test on failure, because front() on an empty vector is undefined.
        ASSERT_EQ(sent.answers->size(), 1u);
        EXPECT_FALSE(sent.answers->front().ok);
        EXPECT_EQ(sent.answers->front().value, "command " + std::string(name) + " not found");
    }
}

TEST_F(DispatchTest, TheTableHoldsEveryCommandOnce) {
    const auto& table = command_table();
    EXPECT_EQ(table.size(), 39u);
    std::set<std::string_view> names;
    int sync = 0;
    for (const auto& command : table) {
        names.insert(command.name);
        // The comparison adds 1 for a synchronous row and 0 otherwise. With 23 of 39 rows
        // synchronous, 16 are left for the runtime.
        sync += command.runs == Runs::Sync;
    }
    // A set drops duplicates, so 39 names from 39 rows means that no name occurs twice.
    EXPECT_EQ(names.size(), 39u);
    EXPECT_EQ(sync, 23);
}

TEST_F(DispatchTest, SynchronousCommandsAnswerBeforeReturning) {
    // The command takes no such key; an extra one is ignored and does not cause a rejection.
    auto sent = send("is_dev", Json{{"anything", 1}});
    EXPECT_TRUE(sent.answered_before_return);
    EXPECT_TRUE(sent.answers->front().ok);
    EXPECT_EQ(sent.answers->front().value, false);
}

TEST_F(DispatchTest, IsGithubIsAnsweredThoughThePagesNeverSendIt) {
    auto got = answer("is_github");
    EXPECT_TRUE(got.ok);
    // Only the type is checked, so the test holds for either answer.
    EXPECT_TRUE(got.value.is_boolean()) << got.value.dump();
}

TEST_F(DispatchTest, AsynchronousCommandsAnswerFromTheRuntime) {
    // Hold every worker so the answer cannot come before the dispatcher returns.
    std::promise<void> release;
    // A plain future has one owner and cannot be copied; the shared form lets each task keep its
    // own copy and wait on the same promise.
    auto gate = release.get_future().share();
    // The number of tasks must be at least the number of workers. With more workers than that, a
    // free one could answer early and the checks below would become a matter of timing.
    for (int i = 0; i < 64; ++i) commands_.runtime().spawn([gate] { gate.wait(); });
    auto good = send("check_path_exist", Json{{"filePath", "/"}});
    // The key is wrong on purpose: an asynchronous command's rejection also comes through the
    // runtime, not straight from the dispatcher.
    auto bad = send("check_path_exist", Json{{"path", "/"}});
    EXPECT_FALSE(good.answered_before_return);
    EXPECT_FALSE(bad.answered_before_return);
    // Must come before the waits below, since no worker can reach the two commands until the gate
    // opens.
    release.set_value();
    EXPECT_EQ(good.wait().value, true);
    EXPECT_EQ(bad.wait().value,
              "invalid args `filePath` for command `check_path_exist`: command check_path_exist "
              "missing required key filePath");
}

TEST_F(DispatchTest, RejectionsNameTheKeyTheCommandAndTheReason) {
    struct Case {
        const char* command;
        Json args;
        const char* rejection;
    };
    // A rejection names the top-level argument even when the fault is deeper: a number in
    // msg.content is reported under `msg`, and an exec without a version under `exec`. Arguments
    // sent as an array hold no keys, so they read as a missing key. In the open_project rows the
    // other arguments are good, which leaves one possible cause.
    const Case cases[] = {
        {"resolve_relative_path", Json::object(),
         "invalid args `path` for command `resolve_relative_path`: command resolve_relative_path "
         "missing required key path"},
        {"resolve_relative_path", Json{{"path", nullptr}},
         "invalid args `path` for command `resolve_relative_path`: invalid type: null, expected a "
         "string"},
        {"get_nex_file", Json{{"file", 7}},
         "invalid args `file` for command `get_nex_file`: invalid type: integer `7`, expected a "
         "string"},
        {"save_console_log", Json{{"msg", {{"log_type", "LOG"}, {"content", 1}}}},
         "invalid args `msg` for command `save_console_log`: invalid type: integer `1`, expected a "
         "string"},
        {"save_console_log", Json{{"msg", {{"log_type", "VERBOSE"}, {"content", "x"}}}},
         "invalid args `msg` for command `save_console_log`: unknown variant `VERBOSE`, expected "
         "one of `LOG`, `INFO`, `WARN`, `ERROR`, `ALERT`, `DEBUG`"},
        {"save_console_log", Json::array(),
         "invalid args `msg` for command `save_console_log`: command save_console_log missing "
         "required key msg"},
        {"open_project",
         Json{{"projectPath", "/p"},
              {"exec", {{"diskpath", "/x"}, {"app_id", "OL"}, {"version", "1"}}},
              {"showStartup", false}},
         "invalid args `create` for command `open_project`: command open_project missing required "
         "key create"},
        {"open_project",
         Json{{"projectPath", "/p"},
              {"exec", {{"diskpath", "/x"}, {"app_id", "OL"}, {"name", "Ostrel"}}},
              {"showStartup", false},
              {"create", false}},
         "invalid args `exec` for command `open_project`: missing field `version`"},
        {"get_app_config_files", Json{{"appType", "XX"}},
         "invalid args `appType` for command `get_app_config_files`: unknown variant `XX`, "
         "expected one of `KV`, `KVM`, `OL`, `FX`"},
    };
    for (const auto& c : cases) {
        auto got = answer(c.command, c.args);
        EXPECT_FALSE(got.ok) << c.command;
        EXPECT_EQ(got.value, c.rejection);
    }
}

// Every argument kind with a good value, a missing key, null and a wrong type.
TEST(ArgumentKinds, TakeWhatTheirKindAllows) {
    // A default state is enough here, because the test asks only whether a value is accepted and
    // not what a stored path resolves to.
    const AppState state;
    struct Case {
        ArgKind kind;
        Json good;
        // In the rows below this always equals null_ok: an optional kind takes both a missing key
        // and null, and a required kind takes neither.
        bool missing_ok;
        bool null_ok;
        Json wrong;
    };
    const Json executable = {{"diskpath", "a"}, {"app_id", "OL"}, {"version", "1"}};
    const Json message = {{"log_type", "LOG"}, {"content", "x"}};
    // The wrong values sit close to good ones. Nothing is converted: "true" is not a flag, 1 is
    // not an optional flag, and a lone text is not a list of one. Type names are case-sensitive,
    // so "kvm" fails where "KVM" passes, and one number in a text list refuses the whole list.
    const Case cases[] = {
        {ArgKind::Text, "x", false, false, 1},
        {ArgKind::OptionalText, "x", true, true, true},
        {ArgKind::Flag, true, false, false, "true"},
        {ArgKind::OptionalFlag, true, true, true, 1},
        {ArgKind::TextList, Json::array({"a", "b"}), false, false, Json::array({"a", 2})},
        {ArgKind::AppType, "KVM", false, false, "kvm"},
        {ArgKind::OptionalAppType, "FX", true, true, "XX"},
        {ArgKind::Executable, executable, false, false, Json{{"diskpath", "a"}, {"app_id", "OL"}}},
        {ArgKind::Message, message, false, false, Json{{"log_type", "LOG"}}},
        {ArgKind::StoredPath, "x", false, false, Json::array({"x"})},
        {ArgKind::StoredPathList, Json::array({"a"}), false, false, "a"},
    };
    for (const auto& c : cases) {
        // A row with a single argument, so the outcome depends on this kind alone.
        const std::vector<ArgSpec> wanted = {{"k", c.kind}};
        const int kind = static_cast<int>(c.kind);
        EXPECT_TRUE(read_args("cmd", wanted, Json{{"k", c.good}}, state).args) << kind;
        EXPECT_EQ(read_args("cmd", wanted, Json::object(), state).args.has_value(), c.missing_ok)
            << kind;
        EXPECT_EQ(read_args("cmd", wanted, Json{{"k", nullptr}}, state).args.has_value(), c.null_ok)
            << kind;
        auto wrong = read_args("cmd", wanted, Json{{"k", c.wrong}}, state);
        EXPECT_FALSE(wrong.args) << kind;
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // the text begins with this prefix.
        EXPECT_EQ(wrong.rejection.rfind("invalid args `k` for command `cmd`: ", 0), 0u)
            << wrong.rejection;
    }
    auto missing = read_args("cmd", {{"k", ArgKind::Flag}}, Json::object(), state);
    EXPECT_EQ(missing.rejection,
              "invalid args `k` for command `cmd`: command cmd missing required key k");
}

TEST(ArgumentKinds, AreTakenInTheTableOrder) {
    const AppState state;
    const std::vector<ArgSpec> wanted = {{"appId", ArgKind::AppType},
                                         {"versionOpt", ArgKind::OptionalText}};
    // Both arguments are bad here: appId is missing and versionOpt is a number. Decoding follows
    // the order of the row and stops at the first fault, so only appId is reported, whatever order
    // the page used.
    auto read = read_args("get_app_config_path", wanted, Json{{"versionOpt", 3}}, state);
    EXPECT_EQ(read.rejection,
              "invalid args `appId` for command `get_app_config_path`: command get_app_config_path "
              "missing required key appId");
    auto ok = read_args("get_app_config_path", wanted, Json{{"appId", "OL"}}, state);
    ASSERT_TRUE(ok.args);
    // An optional argument left out is accepted, and its accessor then gives an empty optional.
    EXPECT_FALSE(ok.args->optional_text("versionOpt"));
}

#ifndef _WIN32  // The host's paths in POSIX syntax; test_paths_win32.cpp has the Windows host's.
// Only the stored-path kinds resolve, and they resolve every text they hold.
TEST(ArgumentKinds, StoredPathsAreResolvedAsTheyAreDecoded) {
    // The projects root is PROJETS two levels above the executable folder, so /apps/pkg/launcher
    // gives /apps/PROJETS. Plain relative texts and <ICONS> stay below the executable folder.
    const AppState state = app_state_in("/apps/pkg/launcher");
    const std::vector<ArgSpec> wanted = {{"given", ArgKind::Text},
                                         {"stored", ArgKind::StoredPath},
                                         {"list", ArgKind::StoredPathList},
                                         {"names", ArgKind::TextList}};
    auto read = read_args("cmd", wanted,
                          Json{{"given", "<PROJECTS>/P1"},
                               {"stored", "<PROJECTS>/P1"},
                               {"list", {"a.conf", "<ICONS>/b.png"}},
                               {"names", {"a.conf"}}},
                          state);
    ASSERT_TRUE(read.args) << read.rejection;
    EXPECT_EQ(read.args->text("given"), "<PROJECTS>/P1");
    EXPECT_EQ(read.args->text("stored"), "/apps/PROJETS/P1");
    EXPECT_EQ(read.args->texts("list"),
              (std::vector<std::string>{"/apps/pkg/launcher/a.conf",
                                        "/apps/pkg/launcher/public/icons/b.png"}));
    // The same "a.conf" that became a full path under `list` is unchanged here, because this kind
    // is a plain text list.
    EXPECT_EQ(read.args->texts("names"), std::vector<std::string>{"a.conf"});
}
#endif

// A body that reads a key its command lacks, or with another kind's accessor, gets no value: it
// faults, and the fault is answered with the command's failure value.
TEST(ArgumentKinds, AWrongKeyOrKindNeverReachesTheBody) {
    const AppState state;
    auto read = read_args("cmd", {{"src", ArgKind::Text}, {"create", ArgKind::Flag}},
                          Json{{"src", "a"}, {"create", true}}, state);
    ASSERT_TRUE(read.args);
    const Args& a = *read.args;
    // The first read asks for a key the row lacks. The next three ask for a key that is there, but
    // through another kind's accessor: a flag from a text, a text from a flag, and a list from a
    // text.
    EXPECT_THROW(a.text("dest"), std::logic_error);
    EXPECT_THROW(a.flag("src"), std::logic_error);
    EXPECT_THROW(a.text("create"), std::logic_error);
    EXPECT_THROW(a.texts("src"), std::logic_error);
    EXPECT_EQ(a.text("src"), "a");
    EXPECT_TRUE(a.flag("create"));
}

// The path rule of the commands: which path arguments are resolved and which are used as given.
TEST(CommandTable, SaysWhichPathArgumentsAreResolved) {
    const Json table = command_table_json();
    ASSERT_EQ(table.size(), 39u);
    // Gives "absent" when either the command or the key is not found, so a renamed argument fails
    // as a readable mismatch. The return type is spelled out because one return yields a JSON
    // value and the other a literal.
    auto kind_of = [&table](std::string_view command, std::string_view key) -> std::string {
        for (const auto& entry : table) {
            if (entry["name"] != command) continue;
            for (const auto& arg : entry["args"]) {
                if (arg["key"] == key) return arg["kind"];
            }
        }
        return "absent";
    };
    // The two paths of copy_folder differ: src is resolved, but dest is used as given, so a
    // placeholder there is not expanded. When a command's kind changes between text and
    // stored_path, its callers are affected as well as its row here.
    const std::tuple<const char*, const char*, const char*> rows[] = {
        {"check_path_exist", "filePath", "stored_path"},
        {"get_folder_parent", "path", "stored_path"},
        {"get_parent", "path", "stored_path"},
        {"open_explorer", "path", "stored_path"},
        {"write_file", "filePath", "stored_path"},
        {"get_conf_data", "files", "stored_path_list"},
        {"copy_folder", "src", "stored_path"},
        {"copy_folder", "dest", "text"},
        {"is_directory", "filePath", "text"},
        {"is_empty", "path", "text"},
        {"get_basename", "path", "text"},
        {"read_file", "filePath", "text"},
        {"read_file", "withEncoding", "optional_flag"},
        {"get_project_name", "filePath", "text"},
        {"copy_image_into_root", "path", "text"},
        {"compute_root_path", "path", "text"},
    };
    for (const auto& [command, key, kind] : rows)
        EXPECT_EQ(kind_of(command, key), kind) << command << " " << key;
    // Also fixes save_console_log as the first row and the key order of the exported table.
    EXPECT_EQ(
        table[0].dump(),
        R"({"name":"save_console_log","runs":"sync","args":[{"key":"msg","kind":"message"}]})");
}

// Every command of the table, sent with a value of each declared kind, is not refused and reads
// its arguments without a fault (a body reading a key or kind its row lacks would fault here).
class EveryCommand : public testing::PackageTest {
protected:
    // The bodies really run in this test, so they work from a test package rather than a default
    // state.
    EveryCommand() : PackageTest("pkg/launcher/nex") {}
};

// Kinds without a branch, such as text and stored_path, fall through to "sample". A new kind that
// does not take a text needs its own branch, or its command is refused and the test fails.
Json sample_of(std::string_view kind) {
    // Null takes the path where the optional value is not given, so the bodies must cope without
    // it.
    if (kind == "optional_text" || kind == "optional_app_type") return nullptr;
    if (kind == "flag" || kind == "optional_flag") return false;
    if (kind == "text_list" || kind == "stored_path_list") return Json::array({"sample.conf"});
    if (kind == "app_type") return "OL";
    if (kind == "executable")
        return {{"diskpath", "sample.exe"}, {"app_id", "OL"}, {"version", "1"}};
    if (kind == "message") return {{"log_type", "LOG"}, {"content", "sample"}};
    return "sample";
}

TEST_F(EveryCommand, ReadsItsArgumentsWithoutAFault) {
    for (const auto& entry : command_table_json()) {
        Json args = Json::object();
        for (const auto& arg : entry["args"])
            args[arg["key"].get<std::string>()] = sample_of(arg["kind"].get<std::string>());
        const std::string name = entry["name"];
        const auto got = answer(name, args);
        // A body may refuse a sample value for its own reasons; only a refusal of the arguments
        // counts as a failure here.
        if (!got.ok) {
            EXPECT_EQ(got.value.get<std::string>().rfind("invalid args", 0), std::string::npos)
                << name;
        }
    }
    // The answers alone cannot show a fault, since a body that throws may still be answered as ok
    // with its failure value. The harness's list of faults is what reveals it.
    EXPECT_EQ(commands_.faults(), std::vector<std::string>{});
}

TEST(BodyFaults, AReadOfAKeyTheRowLacksIsAFaultAnsweredWithTheFailureValue) {
    AppState state;
    testing::HeadlessShell shell;
    testing::FakePlatform fake;
    // Must exist before the command runs, so that the fault line is caught for the comparison at
    // the end.
    testing::ReportedLines reported;
    PageReports reports{shell};
    ExecutableCache executables{state, fake, reports};
    const CommandContext context{{state, shell, fake, executables}, "main"};
    // The row declares only src while the body reads dest. The arguments therefore decode without
    // complaint and the fault comes from inside the body. The last field, false, is the failure
    // value.
    const Command command{"copy_like",
                          {{"src", ArgKind::Text}},
                          Runs::Sync,
                          [](const CommandContext&, const Args& a) { return Json(a.text("dest")); },
                          false};
    std::vector<CommandAnswer> answers;
    std::vector<std::string> faults;
    run_command(command, context,
                {"copy_like", Json{{"src", "a"}}, "main", shell::Responder([&](bool ok, Json v) {
                     answers.push_back({ok, std::move(v)});
                 })},
                [&](const std::string& line) { faults.push_back(line); });
    ASSERT_EQ(answers.size(), 1u);
    // A failure value is sent as an ordinary answer, so the page receives false and not a
    // rejection.
    EXPECT_TRUE(answers[0].ok);
    EXPECT_EQ(answers[0].value, false);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].rfind("command copy_like failed : ", 0), 0u) << faults[0];
    EXPECT_NE(faults[0].find("`dest`"), std::string::npos) << faults[0];
    // The fault goes to the callback and to the reported lines with the same text.
    EXPECT_EQ(reported.lines(), faults);
}

TEST(BodyFaults, AreAnsweredOnceAndNeverEscape) {
    AppState state;
    testing::HeadlessShell shell;
    testing::FakePlatform fake;
    PageReports reports{shell};
    ExecutableCache executables{state, fake, reports};
    const CommandContext context{{state, shell, fake, executables}, "main"};
    auto throwing = [](const CommandContext&, const Args&) -> Json {
        throw std::runtime_error("boom");
    };
    testing::ReportedLines reported;
    // The first case holds the JSON value false and the second holds nothing. What counts is
    // whether a value is present: the first is answered as ok with false, the second as a
    // rejection.
    for (const auto& failure : {std::optional<Json>(false), std::optional<Json>()}) {
        const Command command{"faulty", {}, Runs::Sync, throwing, failure};
        std::vector<CommandAnswer> answers;
        // No fault callback is passed this time; the exception must still end inside run_command
        // and produce exactly one answer.
        run_command(command, context,
                    {"faulty", Json::object(), "main", shell::Responder([&](bool ok, Json v) {
                         answers.push_back({ok, std::move(v)});
                     })});
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].ok, failure.has_value());
        if (failure) {
            EXPECT_EQ(answers[0].value, false);
        }
    }
}

}  // namespace
}  // namespace nex
