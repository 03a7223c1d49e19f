// Messages of the page interface: which ones are answerable requests of this launch.
#include <gtest/gtest.h>

#include <string>

#include "shell/page_request.h"

namespace nex::shell {
namespace {

// Gives JSON texts and this launch's key to parse_page_request and checks which become requests
// and what those keep. Key, instance, id and kind must be present with the right type, in whatever
// order they come. The kind's value is not judged here: no.such.kind is accepted, which lets the
// router answer it with a refusal.
constexpr char kKey[] = "0123abcd";

TEST(ShellPageRequest, AcceptsOnlyThisLaunchsWellFormedMessages) {
    // The id must be a JSON integer, so 0 passes while "1" and 1.5 do not. The key is compared
    // with case, so 0123ABCD is another key.
    const std::pair<const char*, bool> cases[] = {
        {R"({"key":"0123abcd","instance":"p1","id":1,"kind":"invoke","cmd":"is_dev"})", true},
        {R"({"kind":"readDir","id":0,"instance":"p1","key":"0123abcd","path":"/"})", true},
        {R"({"key":"0123abcd","instance":"p1","id":1,"kind":"no.such.kind"})", true},
        {R"({"key":"other","instance":"p1","id":1,"kind":"invoke"})", false},
        {R"({"key":"0123ABCD","instance":"p1","id":1,"kind":"invoke"})", false},
        {R"({"instance":"p1","id":1,"kind":"invoke"})", false},
        {R"({"key":"0123abcd","id":1,"kind":"invoke"})", false},
        {R"({"key":"0123abcd","instance":7,"id":1,"kind":"invoke"})", false},
        {R"({"key":"0123abcd","instance":"p1","kind":"invoke"})", false},
        {R"({"key":"0123abcd","instance":"p1","id":"1","kind":"invoke"})", false},
        {R"({"key":"0123abcd","instance":"p1","id":1.5,"kind":"invoke"})", false},
        {R"({"key":"0123abcd","instance":"p1","id":1,"kind":null})", false},
        {R"(["0123abcd","p1",1,"invoke"])", false},
        {R"({"key":"0123abcd",)", false},
        {"", false},
    };
    for (const auto& [text, accepted] : cases) {
        EXPECT_EQ(parse_page_request(text, kKey).has_value(), accepted) << text;
    }
}

TEST(ShellPageRequest, KeepsWhatTheAnswerEchoesAndTheKindsMembers) {
    const auto request = parse_page_request(
        R"({"key":"0123abcd","instance":"p9","id":12,"kind":"invoke","cmd":"read_file",)"
        R"("args":{"filePath":"/x"},"path":3})",
        kKey);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->instance, "p9");
    EXPECT_EQ(request->id, 12);
    EXPECT_EQ(request->kind, "invoke");
    EXPECT_EQ(text_member(*request, "cmd"), "read_file");
    // The body keeps the message as JSON, so nested members can be read directly; text_member
    // serves the top-level texts and gives nullopt instead of throwing.
    EXPECT_EQ(request->body["args"]["filePath"], "/x");
    EXPECT_EQ(text_member(*request, "path"), std::nullopt);  // present but not a text
    EXPECT_EQ(text_member(*request, "missing"), std::nullopt);
}

}  // namespace
}  // namespace nex::shell
