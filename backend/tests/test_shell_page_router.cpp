// The page router: which messages it answers, how, and that each request gets exactly one answer
// while its page is still shown.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/error_report.h"
#include "shell/bounded_json.h"
#include "shell/page_router.h"
#include "support/headless_shell.h"
#include "support/temp_dir.h"

namespace nex::shell {
namespace {

// Sends messages through a PageRouter backed by a headless shell and collects what reaches the
// answer sink. route hands a message in, and settled() runs the work posted to the shell until
// enough answers have come, so a test looks at answers only after calling it. Messages with a
// foreign origin or key are dropped, accepted requests get one answer, and answers for a page that
// was replaced since are discarded. The last tests cover requests and long answers cut in parts,
// whose half-finished state ends with the page.
constexpr char kKey[] = "k3y";
constexpr char kPage[] = "app://nex/index.html";

// The sink receives the window apart from the answer, so both are stored together to check where
// an answer went.
struct Settled {
    std::string window;
    PageAnswer answer;
};

class PageRouterTest : public ::testing::Test {
protected:
    PageRouterTest() {
        shell_.set_answer_sink([this](const std::string& window, const PageAnswer& answer) {
            std::lock_guard lock(mutex_);
            settled_.push_back({window, answer});
        });
        // A later call for the same window stands for a reload. The splashscreen window is never
        // announced in these tests, and its requests are answered all the same.
        router_.page_loaded("main");
    }

    /// A request of page instance "p1" with `members`.
    static Json request(int id, Json members) {
        // The members are merged last, so a member named key, instance or id would replace the
        // default one.
        Json message = {{"key", kKey}, {"instance", "p1"}, {"id", id}};
        message.update(members);
        return message;
    }

    // True means that the message was taken as a request, even one answered with a refusal. False
    // means that it was dropped, or that it is a part of a request still waiting for more.
    bool route(const Json& message, std::string_view page = kPage,
               std::string_view window = "main") {
        return router_.route(window, page, message.dump());
    }

    /// Runs the posted work until `count` answers were settled (or a generous time passed).
    std::vector<Settled> settled(std::size_t count) {
        // The time limit turns a missing answer into a failed check on the number of answers
        // instead of a test that hangs.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            // Done before the lock is taken, because the sink locks the same mutex and one thread
            // cannot take a std::mutex twice.
            shell_.run_posted();
            {
                std::lock_guard lock(mutex_);
                // More answers than asked for are returned too, so duplicates stay visible. With a
                // count of 0 the posted work runs once and whatever has been collected so far
                // comes back.
                if (settled_.size() >= count || std::chrono::steady_clock::now() > deadline) {
                    return settled_;
                }
            }
            // The inner block has released the lock by now, so the sink can add answers during the
            // sleep.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    /// The answer to each request id, and how many answers it got.
    std::map<int, std::pair<PageAnswer, int>> by_id(const std::vector<Settled>& all) {
        std::map<int, std::pair<PageAnswer, int>> answers;
        for (const Settled& s : all) {
            // A new id starts with a count of 0, and a repeated one keeps its latest answer.
            // Answers are told apart by id alone, so requests compared this way need different
            // ids.
            auto& [answer, count] = answers[s.answer.id.get<int>()];
            answer = s.answer;
            ++count;
        }
        return answers;
    }

    testing::TempDir dir_;
    testing::HeadlessShell shell_;
    std::mutex mutex_;
    std::vector<Settled> settled_;
    // By default a command answers what reached it.
    std::function<void(CommandRequest)> command_ = [](CommandRequest r) {
        r.responder.resolve({{"cmd", r.name}, {"args", r.args}, {"window", r.window}});
    };
    // Declared last, so it is built after the shell, the mutex and the list its answers go to, and
    // destroyed before them. The lambda reads command_ at each call, which lets a test replace the
    // command after the router exists.
    PageRouter router_{kKey, [this](CommandRequest r) { command_(std::move(r)); }, shell_, shell_};
};

TEST_F(PageRouterTest, AnswersEachKindToTheInstanceThatAsked) {
    // Only dialog.open gets a prepared answer. The save and ask rows below show what the shell
    // gives without one: null and false.
    shell_.answer_dialogs("dialog.open", "/home/u/chosen");
    struct Case {
        Json members;
        bool ok;
        Json value;
    };
    // A missing or mistyped member is refused with an answer, not dropped, so the page is not left
    // waiting. An invoke without args reaches the command with an empty object.
    const Case cases[] = {
        {{{"kind", "invoke"}, {"cmd", "get_parent"}, {"args", {{"path", "/a/b"}}}},
         true,
         {{"cmd", "get_parent"}, {"args", {{"path", "/a/b"}}}, {"window", "main"}}},
        {{{"kind", "invoke"}, {"cmd", "is_dev"}},
         true,
         {{"cmd", "is_dev"}, {"args", Json::object()}, {"window", "main"}}},
        {{{"kind", "invoke"}, {"cmd", 7}}, false, "invalid request: the command must be a text"},
        {{{"kind", "readDir"}}, false, "invalid request: the path must be a text"},
        {{{"kind", "readDir"}, {"path", dir_.text()}, {"recursive", "yes"}},
         false,
         "invalid request: recursive must be a flag"},
        {{{"kind", "readDir"}, {"path", dir_.text()}}, true, Json::array()},
        {{{"kind", "dialog.open"}, {"options", {{"directory", true}}}}, true, "/home/u/chosen"},
        {{{"kind", "dialog.save"}}, true, nullptr},
        {{{"kind", "dialog.ask"}, {"message", "Remove?"}}, true, false},
        {{{"kind", "dialog.ask"}}, false, "invalid request: the message must be a text"},
        {{{"kind", "fs.remove"}}, false, "invalid request: unknown kind fs.remove"},
    };
    int id = 0;
    for (const Case& c : cases) EXPECT_TRUE(route(request(++id, c.members))) << c.members;

    // Folder listings run on a pool and may settle after later requests, so answers are matched by
    // id and not by position.
    const auto answers = by_id(settled(std::size(cases)));
    ASSERT_EQ(answers.size(), std::size(cases));
    id = 0;
    for (const Case& c : cases) {
        const auto& [answer, count] = answers.at(++id);
        EXPECT_EQ(count, 1) << c.members;
        EXPECT_EQ(answer.instance, "p1");
        EXPECT_EQ(answer.ok, c.ok) << c.members;
        EXPECT_EQ(answer.value, c.value) << c.members;
    }
    for (const Settled& s : settled_) EXPECT_EQ(s.window, "main");
}

// Arguments nested `depth` levels deep, as text: a value this deep cannot be built and dumped here.
std::string nested_invoke(int id, int depth) {
    // The id stands behind the nested arguments, so a refusal can name it only if the router reads
    // on past the part that is too deep.
    return R"({"key":")" + std::string(kKey) + R"(","instance":"p1","kind":"invoke","cmd":"x",)" +
           R"("args":{"a":)" + std::string(depth, '[') + std::string(depth, ']') + R"(},"id":)" +
           std::to_string(id) + "}";
}

TEST_F(PageRouterTest, RefusesArgumentsNestedPastTheLimitWithAnAnswer) {
    std::vector<std::string> commands;
    command_ = [&commands](CommandRequest r) {
        commands.push_back(r.name);
        r.responder.resolve(nullptr);
    };
    // The message and its args object take two levels.
    struct Case {
        int depth;
        bool runs;
    };
    // With those two levels added, the first row lands exactly on the limit, the second one above
    // it, and the third far beyond.
    const Case cases[] = {
        {kMaxMessageDepth - 2, true}, {kMaxMessageDepth - 1, false}, {100000, false}};
    int id = 0;
    // Messages that are too deep count as routed as well, since they get a refusal.
    for (const Case& c : cases)
        EXPECT_TRUE(router_.route("main", kPage, nested_invoke(++id, c.depth)));

    const auto answers = by_id(settled(std::size(cases)));
    id = 0;
    for (const Case& c : cases) {
        const auto& [answer, count] = answers.at(++id);
        EXPECT_EQ(count, 1) << c.depth;
        EXPECT_EQ(answer.ok, c.runs) << c.depth;
        if (!c.runs) {
            EXPECT_EQ(answer.value, too_deep_text());
        }
    }
    // Only the row at the limit reached the command; a refusal leaves the command uncalled.
    EXPECT_EQ(commands.size(), 1u);
}

TEST_F(PageRouterTest, DialogsGetTheirWindowMessageAndOptions) {
    route(request(1, {{"kind", "dialog.open"}, {"options", {{"directory", true}}}}));
    route(request(2, {{"kind", "dialog.ask"},
                      {"message", "Remove the project?"},
                      {"options", {{"kind", "warning"}}}}));
    // No options are given here, and the dialog receives an empty object, not null.
    route(request(3, {{"kind", "dialog.save"}}), kPage, "splashscreen");
    // No posted work has been run yet, so the dialogs must have been asked for during route
    // itself, in the order of the calls.
    EXPECT_EQ(shell_.requests(),
              (std::vector<std::string>{R"(dialog.open main {"directory":true})",
                                        R"(dialog.ask main Remove the project? {"kind":"warning"})",
                                        "dialog.save splashscreen {}"}));
}

TEST_F(PageRouterTest, ADialogOfAWindowThatIsGoneAnswersAsCancelled) {
    shell_.answer_dialogs("dialog.open", "/chosen");
    // The prepared answer stays in place, so the null below shows that the missing window decides
    // and not a missing answer.
    shell_.remove_window("main");
    route(request(1, {{"kind", "dialog.open"}}));
    const auto answers = settled(1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].answer.value, nullptr);
}

TEST_F(PageRouterTest, ListsFoldersOnThePoolAndAnswersEachOnce) {
    dir_.write("a.txt", "a");
    dir_.write("sub/inner.txt", "i");
    const auto entry = [this](const std::string& name, bool folder) {
        return Json{{"name", name},
                    {"path", dir_.text(name)},
                    {"isDirectory", folder},
                    {"isFile", !folder}};
    };
    // Only a recursive listing gives a folder its children member; the flat one leaves it out
    // instead of sending an empty list.
    Json deep_sub = entry("sub", true);
    deep_sub["children"] = {Json{{"name", "inner.txt"},
                                 {"path", dir_.text("sub/inner.txt")},
                                 {"isDirectory", false},
                                 {"isFile", true}}};
    const Json flat = {entry("a.txt", false), entry("sub", true)};
    const Json deep = {entry("a.txt", false), deep_sub};

    // More requests than the pool has threads: each is still answered, once.
    constexpr int kRequests = 3 * PageRouter::kListingThreads;
    // Even ids ask for the recursive listing and odd ids for the flat one, so a result delivered
    // to a neighbouring id would show.
    for (int id = 1; id <= kRequests; ++id) {
        route(
            request(id, {{"kind", "readDir"}, {"path", dir_.text()}, {"recursive", id % 2 == 0}}));
    }
    // A folder that does not exist is a failure with a message, not an empty listing.
    route(request(kRequests + 1, {{"kind", "readDir"}, {"path", dir_.text("none")}}));

    const auto answers = by_id(settled(kRequests + 1));
    ASSERT_EQ(answers.size(), static_cast<std::size_t>(kRequests + 1));
    for (int id = 1; id <= kRequests; ++id) {
        const auto& [answer, count] = answers.at(id);
        EXPECT_EQ(count, 1);
        EXPECT_TRUE(answer.ok);
        EXPECT_EQ(answer.value, id % 2 == 0 ? deep : flat) << id;
    }
    const auto& [missing, count] = answers.at(kRequests + 1);
    EXPECT_FALSE(missing.ok);
    // Only the presence of a text is checked; its wording is left open.
    EXPECT_TRUE(missing.value.is_string() && !missing.value.get<std::string>().empty());
}

TEST_F(PageRouterTest, DropsMessagesThatAreNotThisLaunchsPageRequests) {
    bool reached = false;
    command_ = [&reached](CommandRequest r) {
        reached = true;
        r.responder.resolve(nullptr);
    };
    // This message would be accepted from the right page, so the rows that reuse it fail through
    // the page address or the key alone.
    const Json invoke = request(1, {{"kind", "invoke"}, {"cmd", "is_dev"}});
    Json other_key = invoke;
    other_key["key"] = "guessed";
    // The second address begins like the real one, so it is refused only if the host is compared
    // whole and not as a prefix.
    const std::pair<std::string, std::string> cases[] = {
        {"http://example.com/index.html", invoke.dump()},
        {"app://nex.example.com/index.html", invoke.dump()},
        {"", invoke.dump()},
        {kPage, other_key.dump()},
        {kPage, "not json"},
        {kPage, R"({"key":"k3y","id":1,"kind":"invoke","cmd":"is_dev"})"},  // no instance
    };
    for (const auto& [page, text] : cases) {
        EXPECT_FALSE(router_.route("main", page, text)) << page << " " << text;
    }
    // Runs the posted work once before looking, so an answer that was merely queued would be
    // noticed.
    EXPECT_TRUE(settled(0).empty());
    EXPECT_FALSE(reached);
    EXPECT_TRUE(shell_.requests().empty());
}

TEST_F(PageRouterTest, AMessageFromAnotherOriginIsReportedOnStandardError) {
    std::vector<std::string> lines;
    // Has to exist before the messages are routed, because the report is written while route runs.
    nex::ErrorSink sink([&lines](std::string_view line) { lines.emplace_back(line); });
    route(request(1, {{"kind", "invoke"}, {"cmd", "is_dev"}}), "http://example.com/x");
    // An empty address has nothing to show, so the report says that the page is unknown instead of
    // ending in a blank.
    route(request(2, {{"kind", "invoke"}, {"cmd", "is_dev"}}), "");
    EXPECT_EQ(lines, (std::vector<std::string>{"Refused a page message from http://example.com/x",
                                               "Refused a page message from an unknown page"}));
}

TEST_F(PageRouterTest, AnAnswerForAPageThatWasReplacedIsDropped) {
    std::vector<Responder> held;
    // Keeps the responders instead of answering, so the reload can fall between a request and its
    // answer.
    command_ = [&held](CommandRequest r) { held.push_back(r.responder); };
    route(request(1, {{"kind", "invoke"}, {"cmd", "read_file"}}));                         // main
    route(request(2, {{"kind", "invoke"}, {"cmd", "read_file"}}), kPage, "splashscreen");  // kept
    router_.page_loaded("main");  // main reloads, the splash window does not
    route(request(3, {{"kind", "invoke"}, {"cmd", "read_file"}}));  // the new page's request
    // All three are resolved after the reload. Request 1 came from the old main page and is lost;
    // 2 belongs to a window that did not reload and 3 to the new page, so just these two arrive.
    for (const Responder& responder : held) responder.resolve("text");

    const auto answers = settled(2);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].window, "splashscreen");
    EXPECT_EQ(answers[0].answer.id, 2);
    EXPECT_EQ(answers[1].window, "main");
    EXPECT_EQ(answers[1].answer.id, 3);
}

TEST_F(PageRouterTest, EveryRequestGetsExactlyOneAnswer) {
    struct Case {
        const char* name;
        std::function<void(CommandRequest)> command;
        bool ok;
        Json value;
    };
    // The first outcome wins: a later reject or exception changes nothing. An exception with no
    // answer before it becomes a refusal made of the command's name and the exception's text.
    const Case cases[] = {
        {"answers twice",
         [](CommandRequest r) {
             r.responder.resolve(1);
             r.responder.reject("again");
         },
         true, 1},
        {"throws", [](CommandRequest) { throw std::runtime_error("out of memory"); }, false,
         "command throws failed: out of memory"},
        {"answers, then throws",
         [](CommandRequest r) {
             r.responder.resolve(2);
             throw std::runtime_error("late");
         },
         true, 2},
    };
    int id = 0;
    for (const Case& c : cases) {
        // Replaced before each message, which works because route calls the command before it
        // returns.
        command_ = c.command;
        route(request(++id, {{"kind", "invoke"}, {"cmd", c.name}}));
    }
    // Gives a second answer that was posted the chance to arrive, so that the counts below would
    // show it.
    shell_.run_posted();
    const auto answers = by_id(settled(std::size(cases)));
    id = 0;
    for (const Case& c : cases) {
        const auto& [answer, count] = answers.at(++id);
        EXPECT_EQ(count, 1) << c.name;
        EXPECT_EQ(answer.ok, c.ok) << c.name;
        EXPECT_EQ(answer.value, c.value) << c.name;
    }
}

/// The part `at` of `count` of the request `id`, carrying `text`.
Json request_part(int id, std::size_t at, std::size_t count, const std::string& text) {
    // The id is that of the whole request, and the joined text has to carry the same one. Places
    // count from 0, so the last part has at equal to count - 1.
    return {{"key", kKey}, {"instance", "p1"}, {"id", id},    {"kind", "request.part"},
            {"at", at},    {"count", count},   {"text", text}};
}

// Works on its own copy, so a valid part can be spoilt in one member.
Json changed(Json message, const char* name, Json value) {
    message[name] = std::move(value);
    return message;
}

/// `text` (ASCII) cut in `count` pieces.
std::vector<std::string> pieces(const std::string& text, std::size_t count) {
    std::vector<std::string> cut;
    // Rounded up so that there are never more than count pieces: 10 characters in 3 give 4, 4 and
    // 2. A very short text can give fewer, as 4 characters in 3 give 2 and 2, so the text should
    // be much longer than count.
    const std::size_t size = text.size() / count + 1;
    for (std::size_t at = 0; at < text.size(); at += size) cut.push_back(text.substr(at, size));
    return cut;
}

TEST_F(PageRouterTest, ARequestInPartsIsRoutedOnceWholeAlsoBesideAnother) {
    std::vector<Json> received;
    command_ = [&received](CommandRequest r) {
        received.push_back(r.args);
        r.responder.resolve(r.args["content"].get<std::string>().size());
    };
    // Two saves at once, their parts interleaved.
    const Json first = request(1, {{"kind", "invoke"},
                                   {"cmd", "write_file"},
                                   {"args", {{"filePath", "/a"}, {"content", "\t\"one\"\n"}}}});
    const Json second = request(2, {{"kind", "invoke"},
                                    {"cmd", "write_file"},
                                    {"args", {{"filePath", "/b"}, {"content", "two, longer"}}}});
    // The cuts fall wherever the length puts them, so a piece need not be JSON by itself; only the
    // joined text is parsed.
    const std::vector<std::string> a = pieces(first.dump(), 3);
    const std::vector<std::string> b = pieces(second.dump(), 2);
    // A part that leaves its request incomplete gives false. The last part gives true, because
    // only then is the request routed.
    EXPECT_FALSE(route(request_part(1, 0, 3, a[0])));
    EXPECT_FALSE(route(request_part(2, 0, 2, b[0])));
    EXPECT_FALSE(route(request_part(1, 1, 3, a[1])));
    EXPECT_TRUE(route(request_part(2, 1, 2, b[1])));
    EXPECT_TRUE(route(request_part(1, 2, 3, a[2])));

    const auto answers = by_id(settled(2));
    ASSERT_EQ(answers.size(), 2u);
    // The tab, the quoted word and the line break make 7 characters, so the escapes survived both
    // the cutting and the joining.
    EXPECT_EQ(answers.at(1).first.value, 7);
    EXPECT_EQ(answers.at(2).first.value, 11);
    // The second request was complete first, so its command ran first, although the first request
    // was begun earlier.
    EXPECT_EQ(received, (std::vector<Json>{second["args"], first["args"]}));
}

TEST_F(PageRouterTest, FaultyRequestPartsAreRefusedOnceAndRunNothing) {
    bool reached = false;
    command_ = [&reached](CommandRequest r) {
        reached = true;
        r.responder.resolve(nullptr);
    };
    const std::string whole = request(1, {{"kind", "invoke"}, {"cmd", "is_dev"}}).dump();
    const std::vector<std::string> cut = pieces(whole, 2);
    // Carries id 9 but is sent in parts of request 1, so a whole request cannot slip in under
    // another id.
    const std::string other_id = request(9, {{"kind", "invoke"}, {"cmd", "is_dev"}}).dump();
    struct Case {
        const char* name;
        std::vector<Json> parts;
        std::string refusal;
    };
    const std::string prefix = "invalid request part: ";
    // Every row must end in exactly one refusal. Faults in a single part are found at once, while
    // a wrong id or broken JSON shows only when the last part has been joined.
    const Case cases[] = {
        {"out of order",
         {request_part(1, 0, 3, cut[0]), request_part(1, 2, 3, cut[1])},
         "parts out of order"},
        {"another count",
         {request_part(1, 0, 2, cut[0]), request_part(1, 1, 3, cut[1])},
         "parts out of order"},
        {"started twice",
         {request_part(1, 0, 2, cut[0]), request_part(1, 0, 2, cut[0])},
         "the request is being joined already"},
        {"one part", {request_part(1, 0, 1, whole)}, "a request in parts has at least two"},
        {"no text",
         {changed(request_part(1, 0, 2, cut[0]), "text", 5)},
         "at and count must be whole numbers, text a text"},
        {"a negative place",
         {changed(request_part(1, 0, 2, cut[0]), "at", -1)},
         "at and count must be whole numbers, text a text"},
        {"another request inside",
         {request_part(1, 0, 2, other_id.substr(0, 9)), request_part(1, 1, 2, other_id.substr(9))},
         "the parts do not make a request of their own"},
        {"not JSON",
         {request_part(1, 0, 2, "{\"key"), request_part(1, 1, 2, "\":")},
         "the parts do not make a request of their own"},
    };
    for (const Case& c : cases) {
        // Answers pile up over the rows, so each row is measured against the number that was there
        // before it.
        std::vector<Settled> before = settled(0);
        for (const Json& part : c.parts) route(part);
        const auto answers = settled(before.size() + 1);
        ASSERT_EQ(answers.size(), before.size() + 1) << c.name;
        EXPECT_FALSE(answers.back().answer.ok) << c.name;
        EXPECT_EQ(answers.back().answer.value, prefix + c.refusal) << c.name;
        // The refusal goes to the id on the parts, even when the joined text names 9.
        EXPECT_EQ(answers.back().answer.id, 1) << c.name;
        router_.page_loaded("main");  // each case starts with nothing being joined
    }
    // A later part of a refused request is dropped without a second answer.
    route(request_part(1, 0, 3, cut[0]));
    // Place 2 comes where 1 was due, so this part brings the refusal.
    route(request_part(1, 2, 3, cut[1]));
    // False shows that the part was ignored: request 1 has had its answer and must not get
    // another.
    EXPECT_FALSE(route(request_part(1, 3, 3, "x")));
    EXPECT_EQ(settled(0).size(), std::size(cases) + 1);
    EXPECT_FALSE(reached);
}

TEST_F(PageRouterTest, RequestsInPartsAreBoundedAndGoWithTheirPage) {
    // Opens as many requests as may be joined at once and leaves each of them waiting for its
    // second part.
    for (int id = 1; id <= static_cast<int>(RequestParts::kMaxOpen); ++id)
        EXPECT_FALSE(route(request_part(id, 0, 2, "{")));
    // One more than the limit. It returns true because it is answered, with a refusal, instead of
    // being kept.
    EXPECT_TRUE(route(request_part(99, 0, 2, "{")));
    const auto answers = settled(1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].answer.value, "invalid request part: too many requests in parts at once");

    // A part that never comes: the next page starts with nothing open, and the rest is stray.
    router_.page_loaded("main");
    // Before the reload this part would have completed request 1. Now nothing is open under that
    // id, so it is dropped without an answer.
    EXPECT_FALSE(route(request_part(1, 1, 2, "}")));
    // The full number can be opened again, which shows that the reload freed every place.
    for (int id = 1; id <= static_cast<int>(RequestParts::kMaxOpen); ++id)
        EXPECT_FALSE(route(request_part(id, 0, 2, "{")));
    // The one answer is still the refusal from before the reload.
    EXPECT_EQ(settled(0).size(), 1u);
}

TEST_F(PageRouterTest, ALongTextAnswerComesInPartsThePageAsksFor) {
    // Two-byte characters across every place a part could be cut.
    std::string text;
    while (text.size() < 2 * AnswerParts::kPartBytes + 100) text += "a\xC3\xA9\xE2\x82\xAC";
    command_ = [&text](CommandRequest r) { r.responder.resolve(text); };
    route(request(1, {{"kind", "invoke"}, {"cmd", "read_file"}}));
    auto answers = settled(1);
    ASSERT_EQ(answers.size(), 1u);
    const PageAnswer first = answers[0].answer;
    EXPECT_TRUE(first.ok);
    // The text is at least 100 bytes longer than two full parts, and at most 5 more than that.
    // This leaves room for cuts that fall a few bytes early to spare a character, and still makes
    // three parts.
    ASSERT_EQ(first.parts, 3u);

    // The first answer already carries part 0 along with the number of parts, so the page asks
    // from 1 on.
    std::string joined = first.value.get<std::string>();
    for (std::size_t at = 1; at < first.parts; ++at) {
        // of names the request whose answer was cut, while the message has an id of its own, 11
        // and then 12, for the part it brings back.
        route(request(10 + static_cast<int>(at), {{"kind", "answer.part"}, {"of", 1}, {"at", at}}));
        answers = settled(1 + at);
        ASSERT_EQ(answers.size(), 1 + at);
        EXPECT_EQ(answers.back().answer.parts, 1u);
        joined += answers.back().answer.value.get<std::string>();
    }
    EXPECT_EQ(joined, text);
    // Every part is text of its own: no character was cut.
    for (const Settled& s : answers) EXPECT_NO_THROW((void)s.answer.value.dump());

    // Once the last part is given, and for what was never held, there is nothing to ask for.
    route(request(20, {{"kind", "answer.part"}, {"of", 1}, {"at", 1}}));
    // Part 0 went out with the answer itself, and the held text is gone by now, so it cannot be
    // asked for again.
    route(request(21, {{"kind", "answer.part"}, {"of", 1}, {"at", 0}}));
    route(request(22, {{"kind", "answer.part"}, {"of", 5}}));
    // A reload lets the held parts go.
    route(request(2, {{"kind", "invoke"}, {"cmd", "read_file"}}));
    // Three answers from the loop, three refusals and the first part of request 2 make 7. Waiting
    // for them matters, because a reload before request 2 is answered would drop that answer
    // instead of its held parts.
    answers = settled(first.parts + 4);
    router_.page_loaded("main");
    route(request(23, {{"kind", "answer.part"}, {"of", 2}, {"at", 1}}));
    const auto by = by_id(settled(first.parts + 5));
    // A part already given, a request never held and parts lost in a reload all get the same
    // refusal, so the page cannot tell these cases apart.
    for (int id : {20, 21, 22, 23}) {
        EXPECT_FALSE(by.at(id).first.ok) << id;
        EXPECT_EQ(by.at(id).first.value, "invalid request: no such answer part") << id;
    }
    // Request 2 did have three parts, so the refusal of id 23 comes from the reload and not from
    // an answer that was never cut.
    EXPECT_EQ(by.at(2).first.parts, 3u);
}

}  // namespace
}  // namespace nex::shell
