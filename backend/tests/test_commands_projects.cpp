// The project commands as the pages send them, through the dispatcher: which path is resolved,
// the JSON forms of the answers, and the per-user files of the package's APPDATA.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/command_harness.h"

namespace nex {
namespace {

using Json = nlohmann::ordered_json;

// Key order matters in these two values: ordered_json keeps it, and the project list below is
// compared as dumped text.
const Json kKvp = Json::parse(R"({"id":"KVP","app_id":["KV","OL","KVM","FX"],"filename":"Korvel.kvp","site":false})");
const Json kSiteXml = Json::parse(R"({"id":"SITE_XML","app_id":["KV"],"filename":"KorvelSite.xml","site":true})");

class ProjectCommandsTest : public testing::PackageTest {
protected:
    // The executable is pkg/NEX/app/nex, so a relative path such as "local" starts at pkg/NEX/app
    // and <PROJECTS> stands for pkg/PROJETS. The third project lies under the application folder
    // and so outside the projects root.
    ProjectCommandsTest() : PackageTest("pkg/NEX/app/nex") {
        dir_.write("pkg/PROJETS/Alpha/Korvel.kvp", "<p><name>Alpha</name><owner>Site 3</owner></p>");
        dir_.write("pkg/PROJETS/Zone/Beta/KorvelSite.xml", "<p><name>Beta</name></p>");
        dir_.write("pkg/NEX/app/local/Korvel.kvp", "<p><name>Local</name></p>");
    }
};

TEST_F(ProjectCommandsTest, FindProjectFileResolvesItsPath) {
    EXPECT_EQ(value("find_project_file", {{"projectPath", "<PROJECTS>/Alpha"}}), kKvp);
    EXPECT_EQ(value("find_project_file", {{"projectPath", "<PROJECTS>/Zone/Beta"}}), kSiteXml);
    EXPECT_EQ(value("find_project_file", {{"projectPath", "local"}}), kKvp);
    // Zone holds no project file of its own, only the folder Beta, so null shows that the search
    // does not go down into subfolders.
    EXPECT_EQ(value("find_project_file", {{"projectPath", "<PROJECTS>/Zone"}}), nullptr);
    EXPECT_EQ(value("find_project_file", {{"projectPath", "<PROJECTS>/Missing"}}), nullptr);
    EXPECT_EQ(value("get_project_file_default"), kKvp);
}

TEST_F(ProjectCommandsTest, GetProjectNameUsesItsPathAsGiven) {
    // The owner goes before the name when the file has one; Beta has none and is listed below by
    // its name alone.
    EXPECT_EQ(value("get_project_name", {{"filePath", dir_.text("pkg/PROJETS/Alpha/Korvel.kvp")}}), "Site 3 - Alpha");
    // A placeholder is not expanded: that file cannot be read, and its folder gives the name.
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(value("get_project_name", {{"filePath", "<PROJECTS>/Alpha/Korvel.kvp"}}), "Alpha");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "error while parsing <PROJECTS>/Alpha/Korvel.kvp : Failed to read file content\n");
    // This file cannot be read either, but its name is not a project file's, so the answer is null
    // and not the folder's name.
    EXPECT_EQ(value("get_project_name", {{"filePath", dir_.text("pkg/PROJETS/Alpha/notes.xml")}}), nullptr);
}

TEST_F(ProjectCommandsTest, GetPackageProjectsListsBelowTheProjectsRoot) {
    const Json expected = Json::array({
        {{"name", "Site 3 - Alpha"}, {"diskpath", dir_.text("pkg/PROJETS/Alpha")}, {"file_type", kKvp}},
        {{"name", "Beta"}, {"diskpath", dir_.text("pkg/PROJETS/Zone/Beta")}, {"file_type", kSiteXml}},
    });
    // Beta is found two levels down, while the project in the application folder is not listed.
    EXPECT_EQ(value("get_package_projects").dump(), expected.dump());
    commands_.state() = app_state_in(std::nullopt);  // no executable folder, so no roots
    EXPECT_EQ(value("get_package_projects"), Json::array());
}

TEST_F(ProjectCommandsTest, FindKvuserResolvesTheProjectPath) {
    fake().env["APPDATA"] = dir_.text("pkg/AppData/Roaming");
    // The stored path ends in a slash and the resolved project path does not, so the match has to
    // hold despite that difference.
    dir_.write("pkg/AppData/Roaming/Korvel/me.kvuser",
               "<u><ProjectLastOpenDate>2024-05-14T09:30:00</ProjectLastOpenDate><lastProjectPath>" +
                   dir_.text("pkg/PROJETS/Alpha/") + "</lastProjectPath></u>");
    EXPECT_EQ(value("find_kvuser_for_project", {{"projectPath", "<PROJECTS>/Alpha"}}), "2024-05-14T09:30:00");
    // The only user file names Alpha, so Beta has no date to give.
    EXPECT_EQ(value("find_kvuser_for_project", {{"projectPath", "<PROJECTS>/Zone/Beta"}}), nullptr);
    fake().env.erase("APPDATA");
    ::testing::internal::CaptureStderr();
    // A missing variable still gives a null answer and no rejection; the cause goes to stderr
    // alone.
    EXPECT_EQ(value("find_kvuser_for_project", {{"projectPath", "<PROJECTS>/Alpha"}}), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Could not find APPDATA directory : variable missing\nCould not determine app path\n");
}

}  // namespace
}  // namespace nex
