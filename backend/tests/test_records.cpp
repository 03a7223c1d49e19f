/*
 * Checks how JSON becomes messages and executables, how application types map to folder ids and
 * rows, and how a message is written back. A text is parsed first, then handed to read_message or
 * read_executable, whose result carries a value or else a reason. Both readers accept an
 * enumerated value as a text or as an object with that single key and a null. The reasons are
 * compared as text, so rewording one breaks these tests.
 */
#include <gtest/gtest.h>

#include "state/records.h"

namespace nex {
namespace {

using Json = nlohmann::ordered_json;

// The meaning of the last field depends on ok: an accepted message must equal it, while a refusal
// only has to contain it, so a case can quote just the telling part of a reason.
struct MessageCase {
    const char* json;
    bool ok;
    const char* expected;  // content when ok, else a piece of the reason
};

class MessageReading : public ::testing::TestWithParam<MessageCase> {};

TEST_P(MessageReading, FollowsTheRecordRules) {
    const auto& c = GetParam();
    auto read = read_message(Json::parse(c.json));
    // A fatal check, because the branch below reads through the value and must not run when there
    // is none.
    ASSERT_EQ(read.value.has_value(), c.ok) << read.reason;
    if (c.ok) {
        EXPECT_EQ(read.value->content, c.expected);
    } else {
        EXPECT_NE(read.reason.find(c.expected), std::string::npos) << read.reason;
    }
}

// In an object, unknown keys are ignored and the last of two equal keys wins: content "a" then "b"
// reads as "b". An array gives the fields by position, log type first, and must have exactly two
// elements. With both fields absent, log_type is the one reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageReading,
    ::testing::Values(
        MessageCase{R"({"content":"x","log_type":"INFO"})", true, "x"},
        MessageCase{R"({"log_type":"INFO","content":"a","content":"b"})", true, "b"},
        MessageCase{R"({"log_type":"INFO","content":"x","extra":[1,{}]})", true, "x"},
        MessageCase{R"(["WARN","two"])", true, "two"},
        MessageCase{R"({"log_type":{"ERROR":null},"content":"m"})", true, "m"},
        MessageCase{R"({"log_type":"info","content":"x"})", false,
                    "unknown variant `info`, expected one of `LOG`, `INFO`, `WARN`, `ERROR`, "
                    "`ALERT`, `DEBUG`"},
        MessageCase{R"({"log_type":"INFO"})", false, "missing field `content`"},
        MessageCase{R"({})", false, "missing field `log_type`"},
        MessageCase{R"({"log_type":"INFO","content":5})", false,
                    "invalid type: integer `5`, expected a string"},
        MessageCase{R"({"log_type":"INFO","content":null})", false, "invalid type: null"},
        MessageCase{R"(["WARN"])", false,
                    "invalid length 1, expected struct Message with 2 elements"},
        MessageCase{R"(["WARN","a","b"])", false,
                    "invalid length 3, expected fewer elements in array"},
        MessageCase{R"("WARN")", false, "expected struct Message"},
        MessageCase{R"(null)", false, "expected struct Message"},
        MessageCase{R"({"log_type":{},"content":"m"})", false, "expected map with a single key"},
        MessageCase{R"({"log_type":{"LOG":null,"INFO":null},"content":"m"})", false,
                    "expected map with a single key"},
        MessageCase{R"({"log_type":{"LOG":0},"content":"m"})", false, "invalid type: integer `0`"},
        MessageCase{R"({"log_type":3,"content":"m"})", false, "expected string or map"}));

TEST(ExecutableReading, IgnoresThePagesOtherKeysAndRequiresEveryField) {
    auto read = read_executable(Json::parse(
        R"({"name":"Ostrel 3","diskpath":"<EXECUTABLES>\\o.exe","prod":true,"present":true,"app_id":"OL","version":"3.2"})"));
    ASSERT_TRUE(read.value) << read.reason;
    // The doubled backslash in the raw JSON is one backslash after parsing, the same as in this
    // literal.
    EXPECT_EQ(read.value->diskpath, "<EXECUTABLES>\\o.exe");
    EXPECT_EQ(read.value->app_id, AppTypes::OL);
    EXPECT_EQ(read.value->version, "3.2");

    EXPECT_EQ(read_executable(Json::parse(R"({"diskpath":"a","app_id":"OL"})")).reason,
              "missing field `version`");
    // A null version is refused just as a missing one is; it does not read as an empty text.
    EXPECT_FALSE(
        read_executable(Json::parse(R"({"diskpath":"a","app_id":"OL","version":null})")).value);
    EXPECT_NE(read_executable(Json::parse(R"({"diskpath":"a","app_id":"ol","version":"1"})"))
                  .reason.find("unknown variant `ol`"),
              std::string::npos);
    EXPECT_EQ(read_executable(Json::parse(R"({"diskpath":"a","app_id":{"OL":null},"version":"1"})"))
                  .value->app_id,
              AppTypes::OL);
    EXPECT_FALSE(
        read_executable(Json::parse(R"({"diskpath":"a","app_id":{"OL":0},"version":"1"})")).value);
    // The array form has no field names, so a short one is refused by its length and not by the
    // missing field.
    EXPECT_EQ(read_executable(Json::parse(R"(["a","KV"])")).reason,
              "invalid length 2, expected struct Executable with 3 elements");
}

TEST(AppTypes, FolderIdsAndRows) {
    // The ids are not simply the upper-case display names: "Korvel Manager" has a blank where its
    // id has an underscore.
    EXPECT_EQ(app_type_upper_id(AppTypes::KV), "KORVEL");
    EXPECT_EQ(app_type_upper_id(AppTypes::KVM), "KORVEL_MANAGER");
    EXPECT_EQ(app_type_upper_id(AppTypes::OL), "OSTREL");
    EXPECT_EQ(app_type_upper_id(AppTypes::FX), "FARNEX");
    const auto rows = hosted_applications();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].name, "Korvel");
    EXPECT_EQ(rows[1].name, "Ostrel");
    EXPECT_EQ(rows[2].name, "Farnex");
    EXPECT_EQ(rows[3].name, "Korvel Manager");
    EXPECT_EQ(rows[3].app_type, AppTypes::KVM);
}

TEST(MessageWriting, LogTypeComesFirst) {
    // The content holds a real line break, which the dump must write as a backslash and an n.
    EXPECT_EQ(to_json(Message{LogType::ALERT, "a\nb"}).dump(),
              R"({"log_type":"ALERT","content":"a\nb"})");
}

}  // namespace
}  // namespace nex
