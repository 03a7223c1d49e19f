/*
 * Checks how the bytes of a project file become a name and an owner, or an error message, and how
 * the text of one tag is found in a parsed document. The table rows go through a temporary file
 * and read_project_info, so decoding, parsing and lookup are tested together; the tag tests call
 * parse_xml and get_tag_text on strings directly. The two ways differ on a missing element: the
 * project reader answers an empty text, the tag lookup an error naming the tag.
 */
#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "utils/xml.h"

namespace nex {
namespace {

using std::nullopt;

struct ProjectCase {
    const char* label;
    std::string bytes;                       // the file's content
    // Give both or neither: once the read succeeds, the test dereferences the two of them, and an
    // absent name alone marks the row as a failure.
    std::optional<std::string> name, owner;  // absent: a failure is expected
    std::string error = {};
};
// Googletest finds this by argument lookup, so it must stay in the namespace of ProjectCase.
// Without it a failing row would be shown as a dump of its raw bytes.
void PrintTo(const ProjectCase& c, std::ostream* out) {
    *out << c.label;
}

class ProjectFileTest : public ::testing::TestWithParam<ProjectCase> {};

TEST_P(ProjectFileTest, ReadsNameAndOwner) {
    const ProjectCase& c = GetParam();
    testing::TempDir dir;
    const ProjectXmlRead read = read_project_info(dir.write("project.kvp", c.bytes));
    EXPECT_EQ(read.error, c.error);
    // Ends the test on a mismatch, so that *c.name below is not read from an empty optional.
    ASSERT_EQ(read.info.has_value(), c.name.has_value());
    if (read.info) {
        EXPECT_EQ(read.info->name, *c.name);
        EXPECT_EQ(read.info->owner, *c.owner);
    }
}

// Little-endian UTF-16 made by hand: the mark FF FE, then each character followed by a zero byte,
// so "A" becomes 41 00. This holds for ASCII text only.
const std::string kUtf16Project = [] {
    const std::string ascii = "<project><name>Alpha</name><owner>Site 3</owner></project>";
    std::string bytes = "\xFF\xFE";
    // The braces make a string of two characters. Parentheses would ask for c copies of NUL, 65 of
    // them for "A".
    for (const char c : ascii) bytes += std::string{c, '\0'};
    return bytes;
}();

// The value is the run of text and CDATA at the start of the first matching element: "Al" before a
// comment, nothing when a comment comes first. An empty first name is final, so "Beta" further
// down is not used. Bytes that are not UTF-8 are read as windows-1252, where E9 is "é" and 80 the
// euro sign. Document types and undefined entities are refused with the same message as broken
// markup.
INSTANTIATE_TEST_SUITE_P(
    Files, ProjectFileTest,
    ::testing::Values(
        ProjectCase{"NameAndOwner",
                    "<?xml version=\"1.0\"?>\n<project><name>Alpha</name><owner>Site 3</owner>"
                    "</project>",
                    "Alpha", "Site 3"},
        ProjectCase{"OnlyTheFirstElementCounts",
                    "<project><name></name><site><name>Beta</name></site></project>", "", ""},
        ProjectCase{"SpacesOnly", "<project><name>   </name></project>", "   ", ""},
        ProjectCase{"CommentFirst", "<project><name><!-- draft -->Alpha</name></project>", "", ""},
        ProjectCase{"InstructionFirst", "<project><name><?mark x?>Alpha</name></project>", "", ""},
        ProjectCase{"ElementFirst", "<project><name><b>x</b>Alpha</name></project>", "", ""},
        ProjectCase{"TextUntilAComment", "<project><name>Al<!-- c -->pha</name></project>", "Al",
                    ""},
        ProjectCase{"TextAndCdataJoined",
                    "<project><name>A<![CDATA[<&>]]>B</name><owner><![CDATA[S]]></owner>"
                    "</project>",
                    "A<&>B", "S"},
        ProjectCase{"ReferencesReplaced", "<project><name>R&amp;D &#233;&#x20AC;</name></project>",
                    "R&D \xC3\xA9\xE2\x82\xAC", ""},
        ProjectCase{"LineEndsAsXmlReadsThem", "<project><name>a\r\nb</name></project>", "a\nb", ""},
        ProjectCase{"PrefixIgnored",
                    "<k:project xmlns:k=\"urn:k\"><k:name>Alpha</k:name><owner>O</owner>"
                    "</k:project>",
                    "Alpha", "O"},
        ProjectCase{"CaseMatters", "<project><Name>Upper</Name><Owner>U</Owner></project>", "", ""},
        ProjectCase{"Windows1252Fallback",
                    "<project><name>Caf\xE9 R\xE9gie</name><owner>\x80</owner></project>",
                    "Caf\xC3\xA9 R\xC3\xA9gie", "\xE2\x82\xAC"},
        ProjectCase{"Utf16WithMark", kUtf16Project, "Alpha", "Site 3"},
        ProjectCase{"DocumentType",
                    "<!DOCTYPE project [<!ENTITY n \"Alpha\">]><project><name>&n;</name></project>",
                    nullopt, nullopt, "Failed to parse XML file"},
        ProjectCase{"Unclosed", "<project><name>Alpha</name>", nullopt, nullopt,
                    "Failed to parse XML file"},
        ProjectCase{"Mismatched", "<project><name>Alpha</owner></project>", nullopt, nullopt,
                    "Failed to parse XML file"},
        ProjectCase{"Empty", "", nullopt, nullopt, "Failed to parse XML file"},
        ProjectCase{"TwoRoots", "<project><name>A</name></project><project/>", nullopt, nullopt,
                    "Failed to parse XML file"},
        ProjectCase{"TextAfterTheRoot", "<project><name>A</name></project>x", nullopt, nullopt,
                    "Failed to parse XML file"},
        ProjectCase{"TextBeforeTheRoot", "x<project><name>A</name></project>", nullopt, nullopt,
                    "Failed to parse XML file"},
        ProjectCase{"CdataBesideTheRoot", "<project><name>A</name></project><![CDATA[x]]>", nullopt,
                    nullopt, "Failed to parse XML file"},
        ProjectCase{"UndefinedEntity", "<project><name>&nbsp;A</name></project>", nullopt, nullopt,
                    "Failed to parse XML file"},
        ProjectCase{"UndefinedEntityInAnAttribute",
                    "<project id=\"&nbsp;\"><name>A</name></project>", nullopt, nullopt,
                    "Failed to parse XML file"},
        ProjectCase{"BareAmpersand", "<project><name>R & D</name></project>", nullopt, nullopt,
                    "Failed to parse XML file"},
        ProjectCase{"ReferenceToNul", "<project><name>&#0;A</name></project>", nullopt, nullopt,
                    "Failed to parse XML file"},
        ProjectCase{"EscapedEntityNameIsText", "<project><name>&amp;nbsp;</name></project>",
                    "&nbsp;", ""},
        ProjectCase{"SpaceCommentsAndInstructionsAroundTheRoot",
                    "<?xml version=\"1.0\"?>\n<!-- c -->\n<project><name>A</name></project>\n"
                    "<?end?>\n",
                    "A", ""}),
    [](const auto& row) { return std::string(row.param.label); });

TEST(ProjectFile, MissingFileCannotBeRead) {
    testing::TempDir dir;
    const ProjectXmlRead read = read_project_info(dir.text("missing.kvp"));
    EXPECT_FALSE(read.info);
    EXPECT_EQ(read.error, "Failed to read file content");
}

// The first match in document order answers, so "b" gives "x" and not "y". A tag without text of
// its own is reported like one that is absent: "c" is empty and "a" holds only elements.
TEST(TagText, AnswersTheTextOrNamesTheMissingTag) {
    const auto document = parse_xml("<a><b>x</b><c/><d><b>y</b></d></a>");
    ASSERT_TRUE(document);
    const struct {
        const char* tag;
        std::optional<std::string> text;
        std::string error;
    } cases[] = {{"b", "x", ""},
                 {"c", nullopt, "no tag named c"},
                 {"e", nullopt, "no tag named e"},
                 {"a", nullopt, "no tag named a"}};
    for (const auto& c : cases) {
        const TagText got = get_tag_text(*document, c.tag);
        EXPECT_EQ(got.text, c.text) << c.tag;
        EXPECT_EQ(got.error, c.error) << c.tag;
    }
}

// At 200000 levels, a recursive walk using just 100 bytes of stack a level would need 20 MB, more
// than a thread usually has, and would crash instead of failing an expectation.
TEST(TagText, DeepNestingIsWalkedWithoutRecursion) {
    constexpr int kDepth = 200000;
    std::string text;
    for (int i = 0; i < kDepth; ++i) text += "<g>";
    text += "<name>deep</name>";
    for (int i = 0; i < kDepth; ++i) text += "</g>";
    const auto document = parse_xml(text);
    ASSERT_TRUE(document);
    EXPECT_EQ(get_tag_text(*document, "name").text, "deep");
}

}  // namespace
}  // namespace nex
