// Korvel's per-user files: which file names a project, how the two paths are compared, and what
// is answered when the folder or APPDATA is missing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "state/project.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"

namespace nex {
namespace {

constexpr PathSyntax W = PathSyntax::Windows;
constexpr PathSyntax P = PathSyntax::Posix;

// Both texts go into the XML without escaping, so they must hold no markup characters such as & or
// <. The date is free text: most tests use it as a label that tells which file gave the answer.
std::string kvuser(const std::string& project, const std::string& date) {
    return "<?xml version=\"1.0\"?>\n<KorvelUser><ProjectLastOpenDate>" + date +
           "</ProjectLastOpenDate><lastProjectPath>" + project + "</lastProjectPath></KorvelUser>";
}

// Folding applies to the drive letter alone: c: equals C:, but \projects differs from \Projects,
// and so do the server and share names of a share path. Behind two separators, c: is no drive but
// a server name, so its case counts in the last row. Without a separator after it, C:Projects is
// relative to the drive's current folder and differs from C:\Projects.
TEST(KvuserPaths, SameProjectNameByName) {
    // Empty and "." components drop out, ".." removes the one before it and stops at the root, so
    // C:\..\Projects is C:\Projects. Posix rows accept a backslash as a separator too. AlphaB/eta
    // against Alpha/Beta makes sure that component borders count, not just the letters in a row.
    const struct {
        PathSyntax syntax;
        const char* stored;
        const char* project;
        bool same;
    } cases[] = {
        {W, "c:/Projects/Alpha/", R"(C:\Projects\Alpha)", true},
        {W, R"(C:\Projects\X\..\Alpha\.)", R"(C:\Projects\Alpha)", true},
        {W, R"(C:\\Projects\\\Alpha)", R"(C:\Projects\Alpha)", true},
        {W, R"(C:\projects\alpha)", R"(C:\Projects\Alpha)", false},
        {W, R"(D:\Projects\Alpha)", R"(C:\Projects\Alpha)", false},
        {W, R"(C:\Projects\Alpha\Sub)", R"(C:\Projects\Alpha)", false},
        {W, R"(C:Projects\Alpha)", R"(C:\Projects\Alpha)", false},
        {W, R"(C:\..\Projects\Alpha)", R"(C:\Projects\Alpha)", true},
        {W, "//srv/share/Alpha/", R"(\\srv\share\Alpha)", true},
        {W, R"(\\SRV\share\Alpha)", R"(\\srv\share\Alpha)", false},
        {W, R"(\\srv\Share\Alpha)", R"(\\srv\share\Alpha)", false},
        {W, R"(<PROJECTS>\Alpha)", R"(C:\Apps\PROJETS\Alpha)", false},
        {W, "", R"(C:\Projects\Alpha)", false},
        {P, "/srv/projects/./x/../Alpha/", "/srv/projects/Alpha", true},
        {P, R"(\srv\projects\Alpha)", "/srv/projects/Alpha", true},
        {P, "/srv/Projects/Alpha", "/srv/projects/Alpha", false},
        {P, "srv/projects/Alpha", "/srv/projects/Alpha", false},
        {P, "/srv/projects/AlphaB/eta", "/srv/projects/Alpha/Beta", false},
        {P, "/srv/projects/Alpha:Beta", "/srv/projects/Alpha/Beta", false},
        {W, R"(c:Alpha)", R"(C:Alpha)", true},
        {W, R"(\\c:\Alpha)", R"(\\C:\Alpha)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " vs " + c.project);
        EXPECT_EQ(same_project_path(c.stored, c.project, c.syntax), c.same);
    }
}

// The test framework builds a new object for each test, so each one starts with its own temporary
// folder.
class KvuserFolderTest : public ::testing::Test {
protected:
    std::optional<std::string> find(const std::string& project) {
        return find_kvuser_in(project, dir_.text("Korvel"));
    }
    // The tests never create these folders: a match depends on the path text alone, not on a
    // project being on disk.
    std::string project(const std::string& name) const { return dir_.text("PROJETS/" + name); }

    testing::TempDir dir_;
};

TEST_F(KvuserFolderTest, OnlyRegularFilesWithTheExactExtensionAreRead) {
    // Each file below names the same project, so reading any of them by mistake would show its
    // label in the answer.
    const std::string alpha = project("Alpha");
    dir_.write("Korvel/user.KVUSER", kvuser(alpha, "upper-case extension"));
    // A name that is only a dot and letters counts as a stem without an extension.
    dir_.write("Korvel/.kvuser", kvuser(alpha, "no extension"));
    dir_.write("Korvel/user.kvuser.bak", kvuser(alpha, "other extension"));
    dir_.write("Korvel/old.kvuser/inner.kvuser", kvuser(alpha, "a folder, not searched"));
    EXPECT_EQ(find(alpha), std::nullopt);

    // The extension starts at the last dot, so the stem here is "x." and the file counts.
    dir_.write("Korvel/x..kvuser", kvuser(alpha, "dots before the extension"));
    EXPECT_EQ(find(alpha), "dots before the extension");
}

TEST_F(KvuserFolderTest, FirstMatchInNameOrderWins) {
    const std::string alpha = project("Alpha");
    // Byte order would read B.kvuser first.
    dir_.write("Korvel/B.kvuser", kvuser(alpha, "2024-02-02"));
    dir_.write("Korvel/a.kvuser", kvuser(alpha, "2024-01-01"));
    // This file sorts first but names Beta, so the search for Alpha passes over it and stops at
    // a.kvuser.
    dir_.write("Korvel/0.kvuser", kvuser(project("Beta"), "2023-12-12"));
    EXPECT_EQ(find(alpha), "2024-01-01");
    EXPECT_EQ(find(project("Beta")), "2023-12-12");
    EXPECT_EQ(find(project("Gamma")), std::nullopt);
}

TEST_F(KvuserFolderTest, MatchWithoutADateAnswersTheEmptyText) {
    dir_.write("Korvel/a.kvuser", "<KorvelUser><lastProjectPath>" + project("Alpha") +
                                      "</lastProjectPath></KorvelUser>");
    dir_.write("Korvel/b.kvuser", kvuser(project("Alpha"), "later file"));
    // The first match decides even without a date, and b.kvuser is not asked. An empty text
    // therefore means a project found without a date, and nullopt means no match.
    EXPECT_EQ(find(project("Alpha")), "");
}

TEST_F(KvuserFolderTest, UnreadableFilesNeverMatchAndOthersStillDo) {
    const std::string alpha = project("Alpha");
    dir_.write("Korvel/1.kvuser", "");
    // The length is given because the text begins with a null character and would otherwise be
    // taken as empty.
    dir_.write("Korvel/2.kvuser", std::string("\x00\xFF\x01\x02", 4));
    // The root element is never closed here, and the next file carries a DOCTYPE. Both name the
    // wanted project, so a reader that accepted either would answer with an empty text before
    // reaching 5.kvuser.
    dir_.write("Korvel/3.kvuser", "<KorvelUser><lastProjectPath>" + alpha + "</lastProjectPath>");
    dir_.write("Korvel/4.kvuser", "<!DOCTYPE x><KorvelUser><lastProjectPath>" + alpha +
                                      "</lastProjectPath></KorvelUser>");
    dir_.write("Korvel/5.kvuser", kvuser(alpha, "the readable one"));
    ::testing::internal::CaptureStderr();
    // The capture only keeps the messages about the bad files out of the test log; their text is
    // not compared.
    EXPECT_EQ(find(alpha), "the readable one");
    ::testing::internal::GetCapturedStderr();
}

TEST_F(KvuserFolderTest, EveryFileIsReadBeforeTheFirstMatchIsTaken) {
    const std::string alpha = project("Alpha");
    dir_.write("Korvel/a.kvuser", kvuser(alpha, "first"));
    // A lone \xE9 is an é in windows-1252 and invalid in UTF-8. The file sorts after the match, so
    // the message about it shows that reading went on past a.kvuser.
    const std::string later = dir_.write("Korvel/b.kvuser", kvuser("caf\xE9", "windows-1252"));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(find(alpha), "first");
    EXPECT_THAT(::testing::internal::GetCapturedStderr(),
                ::testing::HasSubstr(later + " was not a UTF8"));
}

TEST_F(KvuserFolderTest, AFileChangedBeforeARequestIsSeenByIt) {
    const std::string alpha = project("Alpha");
    dir_.write("Korvel/a.kvuser", kvuser(alpha, "first"));
    // This instant lies before every read in the test. The last call passes it and must get the
    // newest read, not the "first" one, which was also made after it.
    const auto before_change = std::chrono::steady_clock::now();
    EXPECT_EQ(find(alpha), "first");
    dir_.write("Korvel/a.kvuser", kvuser(alpha, "second"));
    dir_.write("Korvel/b.kvuser", kvuser(project("Beta"), "new"));
    EXPECT_EQ(find(alpha), "second");
    EXPECT_EQ(find(project("Beta")), "new");
    // A request that arrived before the change may be answered from a read made since.
    EXPECT_EQ(find_kvuser_in(alpha, dir_.text("Korvel"), before_change), "second");
}

TEST_F(KvuserFolderTest, NothingWithoutTheFolder) {
    EXPECT_EQ(find(project("Alpha")), std::nullopt);
    // Now a plain file bears the folder's name; the answer stays the same as for a missing folder.
    dir_.write("Korvel", "a file, not a folder");
    EXPECT_EQ(find(project("Alpha")), std::nullopt);
}

// The fake platform has no APPDATA until a test sets it, so the real user's files play no role.
class KvuserAppDataTest : public ::testing::Test {
protected:
    testing::TempDir dir_;
    testing::FakePlatform fake_;
};

TEST_F(KvuserAppDataTest, KorvelFolderUnderAppData) {
    fake_.env["APPDATA"] = dir_.text("Roaming");
    const std::string alpha = dir_.text("PROJETS/Alpha");
    dir_.write("Roaming/Korvel/user.kvuser", kvuser(alpha, "2024-03-04T10:00:00"));
    // A well-formed file in another application's folder: the first search for Beta must miss it,
    // and the one with the renamed rows must find it.
    dir_.write("Roaming/Ostrel/user.kvuser", kvuser(dir_.text("PROJETS/Beta"), "not Korvel's"));
    EXPECT_EQ(find_kvuser_for_project(alpha, hosted_applications(), fake_), "2024-03-04T10:00:00");
    EXPECT_EQ(find_kvuser_for_project(dir_.text("PROJETS/Beta"), hosted_applications(), fake_),
              std::nullopt);
    // The first row of Korvel's type names the folder.
    const std::vector<Application> renamed{
        {"Ostrel", AppTypes::OL}, {"Ostrel", AppTypes::KV}, {"Korvel", AppTypes::KV}};
    // The first row is skipped for its type, the second has Korvel's type and the name Ostrel, so
    // the Ostrel folder is read and the third row is not considered.
    EXPECT_EQ(find_kvuser_for_project(dir_.text("PROJETS/Beta"), renamed, fake_), "not Korvel's");
}

TEST_F(KvuserAppDataTest, WithoutAppDataTwoLinesAndNothing) {
    ::testing::internal::CaptureStderr();
    // Both calls run under one capture, so the text compared at the end is all that the two print
    // together.
    EXPECT_EQ(find_kvuser_for_project(dir_.text("PROJETS/Alpha"), hosted_applications(), fake_),
              std::nullopt);
    const std::vector<Application> no_korvel{{"Ostrel", AppTypes::OL}};
    EXPECT_EQ(find_kvuser_for_project(dir_.text("PROJETS/Alpha"), no_korvel, fake_), std::nullopt);
    EXPECT_EQ(
        ::testing::internal::GetCapturedStderr(),
        "Could not find APPDATA directory : variable missing\nCould not determine app path\n");
}

}  // namespace
}  // namespace nex
