// Values placed into pages: one escaping function for every answer and event.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "shell/page_script.h"

namespace nex::shell {
namespace {

using Json = nlohmann::ordered_json;

struct EscapeCase {
    Json value;
    std::string expected;
};

TEST(ShellPageScript, EscapesWhatAScriptWouldMisread) {
    const EscapeCase cases[] = {
        {"say \"hi\"", R"("say \"hi\"")"},
        {"back\\slash", R"("back\\slash")"},
        {"</script><script>alert(1)</script>",
         R"("\u003c/script>\u003cscript>alert(1)\u003c/script>")"},
        {"<!--", R"("\u003c!--")"},
        {"line\xE2\x80\xA8sep\xE2\x80\xA9para", R"("line\u2028sep\u2029para")"},
        {"new\nline\ttab", R"("new\nline\ttab")"},
        {"caf\xC3\xA9 \xE2\x82\xAC", "\"caf\xC3\xA9 \xE2\x82\xAC\""},  // other text kept as is
        {"bad\xFF"
         "byte",
         "\"bad\xEF\xBF\xBD"
         "byte\""},  // not UTF-8: U+FFFD
        {Json::object({{"a</b", {1, nullptr, true}}}), R"({"a\u003c/b":[1,null,true]})"},
        {nullptr, "null"},
        {42, "42"},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(script_value(value), expected);
}

TEST(ShellPageScript, EscapedTextIsStillTheSameJson) {
    const Json value = {{"content", "</script>\xE2\x80\xA8\"'\\"}, {"list", {"<", 1.5, false}}};
    const std::string text = script_value(value);
    EXPECT_EQ(text.find('<'), std::string::npos);
    EXPECT_EQ(text.find("\xE2\x80\xA8"), std::string::npos);
    EXPECT_EQ(Json::parse(text), value);
}

TEST(ShellPageScript, SettleAndDeliverEntriesPassEveryValueThroughTheEscape) {
    // Without a fifth argument the entry ends in 1; the next call passes 3 and that number takes
    // its place.
    EXPECT_EQ(settle_entry("inst", 7, true, "</script>"),
              R"(["settle","inst",7,true,"\u003c/script>",1])");
    EXPECT_EQ(settle_entry("inst", 8, false, "command x not found", 3),
              R"(["settle","inst",8,false,"command x not found",3])");
    EXPECT_EQ(deliver_entry("display_backend_log",
                            {{"log_type", "ERROR"}, {"content", "a\xE2\x80\xA9<b"}}),
              R"(["deliver","display_backend_log",)"
              R"({"log_type":"ERROR","content":"a\u2029\u003cb"}])");
    // The event name goes through the same escape as the value, and a null value is written as
    // null, so the entry still has three elements.
    EXPECT_EQ(deliver_entry("ev\"</script>", nullptr), R"(["deliver","ev\"\u003c/script>",null])");
}

TEST(ShellPageScript, ABatchIsTheJsonListOfItsEntriesInOrder) {
    // The caller puts the commas between entries; batch_of turns the joined text into one list.
    const std::string entries = settle_entry("inst", 1, true, {{"a", "\xFF"}}) + "," +
                                deliver_entry("focus-project", 4) + "," +
                                settle_entry("inst", 2, false, "no");
    const Json batch = Json::parse(batch_of(entries));
    EXPECT_EQ(batch, Json::parse(R"([["settle","inst",1,true,{"a":"\ufffd"},1],)"
                                 R"(["deliver","focus-project",4],)"
                                 R"(["settle","inst",2,false,"no",1]])"));
    EXPECT_EQ(Json::parse(batch_of("")), Json::array());
}

TEST(ShellPageScript, EmptiedEntriesKeepOnlyABufferOfABatchsSize) {
    constexpr std::size_t kKept = 4096;
    struct Case {
        std::size_t length;
        bool buffer_kept;
    };
    const Case cases[] = {{100, true}, {kKept, true}, {kKept + 1, false}, {kKept * 100, false}};
    for (const auto& [length, buffer_kept] : cases) {
        std::string entries(length, 'x');
        // The capacity is read before emptying because a string may reserve more than its length.
        // At 4096 the buffer must stay as it was; at 4097 it must be given up.
        const std::size_t capacity = entries.capacity();
        empty_entries(entries, kKept);
        EXPECT_TRUE(entries.empty()) << length;
        if (buffer_kept) {
            EXPECT_EQ(entries.capacity(), capacity) << length;
        } else {
            // The bound is kKept and not zero, since an empty std::string can still report the
            // capacity of its inline buffer.
            EXPECT_LT(entries.capacity(), kKept) << length;
        }
    }
}

TEST(ShellPageScript, InterfaceScriptAppliesTheSourceToItsSettings) {
    const std::string script =
        page_interface_script("(function (config) {})\n", {"k\"</", "/", "\n", "local://file/"});
    // The source ends in a newline, yet the parenthesis on the next line still calls the function,
    // because JavaScript puts no semicolon between them.
    EXPECT_EQ(script,
              "(function (config) {})\n"
              R"(({"key":"k\"\u003c/","sep":"/","eol":"\n","localPrefix":"local://file/"});)"
              "\n");
}

}  // namespace
}  // namespace nex::shell
