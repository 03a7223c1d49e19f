// The kinds of project file, the display names and the walk that finds a package's projects.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "state/project_files.h"
#include "support/temp_dir.h"

namespace nex {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Windows finds names without regard to case, so a lower-case project file still makes a project.
#ifdef _WIN32
constexpr bool kCaseBlindNames = true;
#else
// Only the "lower-case kvp" row depends on this.
constexpr bool kCaseBlindNames = false;
#endif

constexpr const char* kProjectXml = "<project><name>Alpha</name><owner>Site 3</owner></project>";

// Has no owner, so the display name is the name alone and the walk tests can compare plain names.
std::string project_xml(const std::string& name) { return "<project><name>" + name + "</name></project>"; }

TEST(ProjectFileKinds, FourRowsInSearchOrderWithTheirJsonForm) {
    // The order of the rows is the order of the search, so moving one changes which file wins in a
    // folder that holds several. The dumps are compared as text, which fixes the order of the keys
    // as well.
    const std::vector<ProjectFile> kinds = project_file_kinds();
    ASSERT_EQ(kinds.size(), 4u);
    EXPECT_EQ(to_json(kinds[0]).dump(),
              R"({"id":"SITE_KVP","app_id":["KV"],"filename":"KorvelSite.kvp","site":true})");
    EXPECT_EQ(to_json(kinds[1]).dump(),
              R"({"id":"SITE_XML","app_id":["KV"],"filename":"KorvelSite.xml","site":true})");
    EXPECT_EQ(to_json(kinds[2]).dump(),
              R"({"id":"KVP","app_id":["KV","OL","KVM","FX"],"filename":"Korvel.kvp","site":false})");
    EXPECT_EQ(to_json(kinds[3]).dump(),
              R"({"id":"XML","app_id":["KV","KVM"],"filename":"Korvel.xml","site":false})");
    // The default is the plain Korvel.kvp, the third row, not the first one searched.
    EXPECT_EQ(to_json(get_project_file_default()), to_json(kinds[2]));
}

TEST(ProjectFileKinds, FirstKindFoundInTheFolderDecides) {
    // The files are written in an order that differs from the search order, so the first one
    // created does not win by chance. A site file beats a plain one whatever its extension:
    // KorvelSite.xml comes before Korvel.kvp. Names must match whole, so Korvel.kvp.bak counts for
    // nothing.
    const struct {
        const char* label;
        std::vector<std::string> files;
        std::optional<std::string> kind;
    } cases[] = {
        {"site and plain", {"Korvel.kvp", "KorvelSite.kvp"}, "SITE_KVP"},
        {"site xml before plain kvp", {"Korvel.kvp", "Korvel.xml", "KorvelSite.xml"}, "SITE_XML"},
        {"plain kvp before xml", {"Korvel.xml", "Korvel.kvp"}, "KVP"},
        {"xml alone", {"Korvel.xml"}, "XML"},
        {"other files only", {"notes.xml", "Korvel.kvp.bak"}, std::nullopt},
        {"lower-case kvp", {"korvel.kvp"}, kCaseBlindNames ? std::optional<std::string>("KVP") : std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new folder for each row keeps the files of one case out of the next.
        testing::TempDir dir;
        for (const auto& file : c.files) dir.write("project/" + file, kProjectXml);
        const std::optional<ProjectFile> found = find_project_file(dir.text("project"));
        EXPECT_EQ(found ? std::optional(found->id) : std::nullopt, c.kind);
    }
}

TEST(ProjectFileKinds, NoKindForAMissingFolderOrAFile) {
    testing::TempDir dir;
    const std::string file = dir.write("Korvel.kvp", kProjectXml);
    EXPECT_EQ(find_project_file(dir.text("missing")), std::nullopt);
    // The argument has to be the folder; the path of a valid project file gives nothing.
    EXPECT_EQ(find_project_file(file), std::nullopt);
}

TEST(ProjectDisplayName, OwnerThenNameWhenTheOwnerIsNotEmpty) {
    // Only a truly empty owner is left out. A single blank counts as an owner and gives a blank
    // followed by " - Alpha", and an empty name still leaves the separator behind "Site 3".
    const struct {
        std::string owner, name, expected;
    } cases[] = {
        {"Site 3", "Alpha", "Site 3 - Alpha"},
        {"", "Alpha", "Alpha"},
        {" ", "Alpha", "  - Alpha"},
        {"Site 3", "", "Site 3 - "},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.owner + "|" + c.name);
        // The name comes first in the initializer, although the table lists the owner first.
        EXPECT_EQ(project_display_name({c.name, c.owner}), c.expected);
    }
}

TEST(ProjectName, ReadOnlyFromAProjectFileName) {
    // Created before the table because one expected message contains its full path.
    testing::TempDir dir;
    // A broken file with a project file's name falls back to its folder's name and leaves a
    // message. The same broken bytes in notes.xml give neither, which shows that the name is
    // checked before the file is parsed. The spelling must match exactly on every system, unlike
    // the search in a folder.
    const struct {
        const char* label;
        std::string relative, bytes;
        std::optional<std::string> name;
        std::string messages;
    } cases[] = {
        {"owner and name", "Alpha/Korvel.kvp", kProjectXml, "Site 3 - Alpha", ""},
        {"site xml", "Beta/KorvelSite.xml", project_xml("Beta"), "Beta", ""},
        {"broken xml", "Alpha/Korvel.xml", "<project><name>", "Alpha",
         "error while parsing " + dir.text("Alpha/Korvel.xml") + " : Failed to parse XML file\n"},
        {"not a project file name", "Alpha/notes.xml", "<project><name>", std::nullopt, ""},
        {"case differs", "Alpha/korvel.kvp", kProjectXml, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = dir.write(c.relative, c.bytes);
        ::testing::internal::CaptureStderr();
        const std::optional<std::string> name = get_project_name(path);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.messages);
        EXPECT_EQ(name, c.name);
    }
}

TEST(ProjectName, UnreadableFileGivesItsFolderNameOrNothing) {
    testing::TempDir dir;
    ::testing::internal::CaptureStderr();
    // The folder Gamma does not exist: its name is taken from the path text.
    EXPECT_EQ(get_project_name(dir.text("Gamma/Korvel.kvp")), "Gamma");
    // A bare file name has no folder part to fall back on, hence the extra line in the messages.
    EXPECT_EQ(get_project_name("Korvel.kvp"), std::nullopt);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "error while parsing " + dir.text("Gamma/Korvel.kvp") + " : Failed to read file content\n" +
                  "error while parsing Korvel.kvp : Failed to read file content\nNo project folder name found\n");
}

/// The names of the projects found below `root`, in order.
std::vector<std::string> project_names(const std::string& root) {
    std::vector<std::string> names;
    for (const ProjectInfo& project : get_package_projects(root)) names.push_back(project.name);
    return names;
}

TEST(PackageProjects, LevelByLevelStoppingAtProjects) {
    testing::TempDir dir;
    dir.write("root/A/Korvel.kvp", project_xml("A"));
    // Never listed, because the walk does not go below a folder that is a project.
    dir.write("root/A/inner/Korvel.kvp", project_xml("inside A"));
    dir.write("root/B/C/Korvel.xml", project_xml("C"));
    dir.write("root/B/D/E/KorvelSite.kvp", project_xml("E"));
    dir.write("root/B/notes.txt", "not a folder");
    // The root's own project file is ignored; if it counted, the walk would stop there and find
    // nothing below.
    dir.write("root/Korvel.kvp", project_xml("the root itself"));
    // A lies one level down, C two and E three, and the matcher checks the order too.
    EXPECT_THAT(project_names(dir.text("root")), ElementsAre("A", "C", "E"));

    const std::vector<ProjectInfo> projects = get_package_projects(dir.text("root"));
    ASSERT_EQ(projects.size(), 3u);
    // Index 3 is the Korvel.xml row, the file that makes C a project.
    EXPECT_EQ(to_json(projects[1]).dump(),
              nlohmann::ordered_json({{"name", "C"},
                                      {"diskpath", dir.text("root/B/C")},
                                      {"file_type", to_json(project_file_kinds()[3])}})
                  .dump());
}

TEST(PackageProjects, ShallowerLevelFirstThenNameOrderWithoutRegardToCase) {
    testing::TempDir dir;
    // Byte order would put B and Z before a; name order as NTFS lists it puts a first.
    dir.write("root/a/deep/Korvel.kvp", project_xml("a/deep"));
    dir.write("root/Z/Korvel.kvp", project_xml("Z"));
    dir.write("root/b/Korvel.kvp", project_xml("b"));
    dir.write("root/B2/Korvel.kvp", project_xml("B2"));
    // On the first level, b, B2 and Z sort without regard to case, where byte order would give B2,
    // Z, b. The folder a sorts before them all, but its project lies a level deeper and so comes
    // last.
    EXPECT_THAT(project_names(dir.text("root")), ElementsAre("b", "B2", "Z", "a/deep"));
}

TEST(PackageProjects, BrokenProjectFileCostsOnlyItsName) {
    testing::TempDir dir;
    dir.write("root/One/Korvel.kvp", project_xml("One"));
    dir.write("root/Two/Korvel.kvp", "\x01\x02 not xml");
    dir.write("root/Three/Korvel.kvp", project_xml("Three"));
    ::testing::internal::CaptureStderr();
    // Two keeps its place in the list under its folder's name; one unreadable file does not end
    // the walk.
    EXPECT_THAT(project_names(dir.text("root")), ElementsAre("One", "Three", "Two"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "error while parsing " + dir.text("root/Two/Korvel.kvp") + " : Failed to parse XML file\n");
}

TEST(PackageProjects, NothingWithoutARootOrForAMissingOne) {
    testing::TempDir dir;
    dir.write("file/Korvel.kvp", project_xml("x"));
    EXPECT_THAT(get_package_projects(std::nullopt), IsEmpty());
    EXPECT_THAT(get_package_projects(dir.text("missing")), IsEmpty());
    // A root that is itself a file gives an empty list, even when it is a valid project file.
    EXPECT_THAT(get_package_projects(dir.text("file/Korvel.kvp")), IsEmpty());
}

TEST(PackageProjects, LinksToFoldersAreFollowedWithoutLooping) {
    testing::TempDir dir;
    dir.write("elsewhere/P/Korvel.kvp", project_xml("through a link"));
    dir.write("root/B/C/Korvel.kvp", project_xml("C"));
    // The first link leads out of the root, the second back up to the root, and the third to its
    // own parent folder. Where links cannot be made, the test is skipped at the first that fails.
    if (!dir.link("elsewhere", "root/linked") || !dir.link("root", "root/B/up") || !dir.link("root/B", "root/B/C2"))
        GTEST_SKIP() << testing::kNoLinks;
    // C can also be reached through B/up/B and B/C2, yet it is listed once, so a folder already
    // visited is not walked again under another path.
    EXPECT_THAT(project_names(dir.text("root")), ElementsAre("C", "through a link"));
}

}  // namespace
}  // namespace nex
