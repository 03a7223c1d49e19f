// Messages read with their nesting bounded: what is kept, and when a message is told too deep,
// whatever its strings hold.
#include <gtest/gtest.h>

#include <string>

#include "shell/bounded_json.h"

namespace nex::shell {
namespace {

std::string nested(int depth, const std::string& inside = "") {
    return std::string(depth, '[') + inside + std::string(depth, ']');
}

TEST(BoundedJson, OnlyBracketsOutsideStringsCountTowardTheBound) {
    const std::string brackets = nested(kMaxMessageDepth + 1);
    const struct {
        std::string text;
        bool too_deep;
        Json value;
    } cases[] = {
        {nested(kMaxMessageDepth), false, Json::parse(nested(kMaxMessageDepth))},
        // The innermost array is left out, its parent kept.
        {nested(kMaxMessageDepth + 1), true, Json::parse(nested(kMaxMessageDepth))},
        {R"({"id":7,"args":{"path":")" + brackets + R"("}})", false,
         Json{{"id", 7}, {"args", {{"path", brackets}}}}},
        {R"(["\")" + brackets + R"("])", false, Json::array({"\"" + brackets})},
        // An escaped quote leaves the string open, an escaped backslash does not: the brackets
        // after either string are real.
        {R"(["\"",)" + nested(kMaxMessageDepth) + "]", true,
         Json::parse(R"(["\"",)" + nested(kMaxMessageDepth - 1) + "]")},
        {R"(["\\",)" + nested(kMaxMessageDepth) + "]", true,
         Json::parse(R"(["\\",)" + nested(kMaxMessageDepth - 1) + "]")},
        {nested(kMaxMessageDepth - 1, R"({"a":{}})"), true,
         Json::parse(nested(kMaxMessageDepth - 1, R"({})"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        const BoundedJson parsed = parse_bounded(c.text);
        EXPECT_EQ(parsed.too_deep, c.too_deep);
        EXPECT_EQ(parsed.value, c.value);
    }
}

TEST(BoundedJson, TextsThatAreNotJsonAreDiscarded) {
    const struct {
        std::string text;
        bool too_deep;
    } cases[] = {
        {R"({"id":1,"cmd":)", false},
        {"", false},
        {"]" + nested(kMaxMessageDepth + 1), false},
        {std::string(kMaxMessageDepth + 1, '[') + "1", true},
        {R"([")" + nested(kMaxMessageDepth + 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        const BoundedJson parsed = parse_bounded(c.text);
        EXPECT_TRUE(parsed.value.is_discarded());
        EXPECT_EQ(parsed.too_deep, c.too_deep);
    }
}

}  // namespace
}  // namespace nex::shell
