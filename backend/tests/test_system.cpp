// The small system commands: version, language, user, admin check and the two desktop openers.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "state/roots.h"
#include "state/states.h"
#include "support/command_harness.h"
#include "support/fake_platform.h"
#include "support/reported_lines.h"
#include "support/temp_dir.h"
#include "utils/system.h"

namespace {

using nex::testing::FakePlatform;

// Googletest builds a new fixture object for each test and each table row, so what one sets on the
// fake platform never reaches the next.
class SystemTest : public ::testing::Test {
protected:
    FakePlatform fake;
};

TEST_F(SystemTest, VersionIsTheReleaseNumber) {
    EXPECT_EQ(nex::get_version(), "2.4.0");
}

struct LocaleCase {
    std::vector<std::string> languages;
    std::string locale;
};

class GetLocale : public SystemTest, public ::testing::WithParamInterface<LocaleCase> {};

TEST_P(GetLocale, FirstLanguageWhoseLowerCaseHeadIsFrenchOrEnglish) {
    fake.preferred_languages_value = GetParam().languages;
    EXPECT_EQ(nex::get_locale(fake), GetParam().locale);
}

// Order decides: "de-DE" is passed over and "fr-FR" answers before "en-US". The part before the
// hyphen must match whole and in lower case, so "fra-FR" does not count and "fr-CA" gives the
// "fr", while "FR-fr" alone ends at the fallback "en", as does an empty list.
INSTANTIATE_TEST_SUITE_P(Table, GetLocale,
                         ::testing::Values(LocaleCase{{"de-DE", "fr-FR", "en-US"}, "fr"},
                                           LocaleCase{{"en-GB"}, "en"}, LocaleCase{{"fr"}, "fr"},
                                           LocaleCase{{"FR-fr"}, "en"}, LocaleCase{{"es-ES"}, "en"},
                                           LocaleCase{{}, "en"},
                                           LocaleCase{{"en-US", "fr-FR"}, "en"},
                                           LocaleCase{{"fra-FR", "fr-CA"}, "fr"},
                                           LocaleCase{{"", "-fr"}, "en"}));

struct AdminCase {
    std::optional<std::string> account;
    std::vector<std::string> admins;
    bool admin;
};

class CheckAdmin : public SystemTest, public ::testing::WithParamInterface<AdminCase> {};

TEST_P(CheckAdmin, UserNameAmongTheListWithoutRegardToCase) {
    fake.account_name_value = GetParam().account;
    EXPECT_EQ(nex::check_admin(fake, GetParam().admins), GetParam().admin);
}

// The whole name has to match: neither a trailing space in the list nor the shorter "oper" counts
// for "oper7". Without an account name the user is "unknown", which is compared like other names,
// so a list holding "UnKnown" answers true.
INSTANTIATE_TEST_SUITE_P(
    Table, CheckAdmin,
    ::testing::Values(AdminCase{"oper7", {"OPER7"}, true}, AdminCase{"Oper7", {"x", "oPeR7"}, true},
                      AdminCase{"oper7", {"oper7 "}, false}, AdminCase{"oper7", {}, false},
                      AdminCase{"oper7", {"oper"}, false},
                      AdminCase{std::nullopt, {"UnKnown"}, true},
                      AdminCase{std::nullopt, {"oper7"}, false},
                      // Full case mapping: U+0130 lowers to "i" and a combining dot above.
                      AdminCase{"\u0130LKER", {"i\u0307lker"}, true},
                      AdminCase{"\u0130LKER", {"ilker"}, false},
                      // A final capital sigma lowers to the final form, not to U+03C3.
                      AdminCase{"\u039F\u0394\u039F\u03A3", {"\u03BF\u03B4\u03BF\u03C2"}, true},
                      AdminCase{"\u00C9LO\u00CFSE", {"\u00E9lo\u00EFse"}, true}));

TEST_F(SystemTest, UserNameIsTheAccountNameOrUnknown) {
    fake.account_name_value = "Oper7";
    EXPECT_EQ(nex::get_username(fake), "Oper7");
    fake.account_name_value.reset();
    EXPECT_EQ(nex::get_username(fake), "unknown");
}

struct GithubCase {
    // Absent leaves the variable out of the environment, unlike "", which sets it to an empty
    // text.
    std::optional<std::string> value;
    bool invalid;
    bool github;
};

class IsGithub : public SystemTest, public ::testing::WithParamInterface<GithubCase> {};

// There is no trimming and no case folding: "TRUE", "true " and " true" give false, as do empty,
// unset and invalid values.
TEST_P(IsGithub, OnlyExactlyTrue) {
    if (GetParam().value) fake.env["IS_GITHUB"] = *GetParam().value;
    if (GetParam().invalid) fake.env_invalid.push_back("IS_GITHUB");
    EXPECT_EQ(nex::is_github(fake), GetParam().github);
}

INSTANTIATE_TEST_SUITE_P(
    Table, IsGithub,
    ::testing::Values(GithubCase{"true", false, true}, GithubCase{"TRUE", false, false},
                      GithubCase{"true ", false, false}, GithubCase{" true", false, false},
                      GithubCase{"", false, false}, GithubCase{std::nullopt, false, false},
                      GithubCase{std::nullopt, true, false}));

// Needs a real folder on disk, because open_explorer treats an existing file differently from a
// folder or a path that is not there.
class OpenExplorer : public SystemTest {
protected:
    nex::testing::TempDir dir;

    /// The one start that the call made: program and arguments, never waited for.
    void expect_started(const std::string& program, const std::string& folder) {
        const auto spawns = fake.spawns();
        // Stops before spawns[0] is read from an empty list. The assertion leaves this helper
        // only; the calling test goes on after it.
        ASSERT_EQ(spawns.size(), 1u);
        EXPECT_EQ(spawns[0].program, program);
        EXPECT_EQ(spawns[0].args, std::vector<std::string>{folder});
        EXPECT_FALSE(spawns[0].options.capture_output);
    }
};

TEST_F(OpenExplorer, ExistingFileOpensItsFolder) {
    const std::string file = dir.write("P/notes.txt", "n");
    nex::open_explorer(fake, file);
    expect_started("/usr/bin/xdg-open", dir.text("P"));
}

// A missing path is not shortened to its parent, although it ends like a file name; only a file
// that exists is replaced by its folder.
TEST_F(OpenExplorer, FolderOrMissingPathIsHandedOverAsItIs) {
    nex::open_explorer(fake, dir.text());
    nex::open_explorer(fake, dir.text("missing/thing.txt"));
    const auto spawns = fake.spawns();
    ASSERT_EQ(spawns.size(), 2u);
    EXPECT_EQ(spawns[0].args, std::vector<std::string>{dir.text()});
    EXPECT_EQ(spawns[1].args, std::vector<std::string>{dir.text("missing/thing.txt")});
}

TEST_F(OpenExplorer, WindowsStartsExplorerOfTheSystemFolder) {
    // The platform object, not the build, decides which system is served, so the Windows choice
    // can be tested on Linux too.
    fake.os_family_value = "Windows";
    nex::open_explorer(fake, "C:/P");
    expect_started(fake.system_program("explorer.exe"), "C:/P");
}

TEST_F(OpenExplorer, CommandResolvesItsPathFirst) {
    // The harness brings a platform of its own, so the starts are read from commands.platform()
    // below and not from the fixture's fake.
    nex::testing::CommandHarness commands{nex::app_state_in(dir.text("pkg/launcher"))};
    dir.write("PROJETS/P1/notes.txt", "n");
    const std::string project = *nex::get_root_path(commands.state(), "PROJECTS") + "/P1";
    for (const char* path :
         {"<PROJECTS>/P1", "<PROJECTS>/P1/notes.txt", "missing", R"(<PROJECTS>\P1)"}) {
        EXPECT_EQ(commands.value("open_explorer", {{"path", path}}), nullptr) << path;
    }
    const auto spawns = commands.platform().spawns();
    ASSERT_EQ(spawns.size(), 4u);
    EXPECT_EQ(spawns[0].args, std::vector<std::string>{project});
    // The second path resolves to notes.txt, an existing file, so its folder is opened and the
    // argument equals the first one.
    EXPECT_EQ(spawns[1].args, std::vector<std::string>{project});
    // A path without a root marker is taken from the launcher's folder, and is handed over even
    // though nothing exists there.
    EXPECT_EQ(spawns[2].args, std::vector<std::string>{dir.text("pkg/launcher/missing")});
    // Stored the Windows way: Linux hands the file manager `/` only.
#ifdef _WIN32
    const std::string stored_windows_way =
        *nex::get_root_path(commands.state(), "PROJECTS") + R"(\P1)";
#else
    const std::string stored_windows_way = project;
#endif
    EXPECT_EQ(spawns[3].args, std::vector<std::string>{stored_windows_way});
}

// The NUL is added as a one-character std::string because a literal "\0" would append nothing:
// read as a C string, it ends at once.
TEST_F(OpenExplorer, PathHoldingANulOpensNothing) {
    // Cut at the NUL, the text would name this existing folder.
    nex::open_explorer(fake, dir.text() + std::string(1, '\0') + "x");
    EXPECT_TRUE(fake.spawns().empty());
}

TEST_F(OpenExplorer, StartFailureGoesToStandardError) {
    fake.spawn_result = {};
    fake.spawn_result.error = "No such file or directory";
    nex::testing::ReportedLines reported;
    nex::open_explorer(fake, dir.text());
    const std::string printed = reported.take();
    // Only the path and the system's reason are required here, so the wording between them may
    // change.
    EXPECT_NE(printed.find(dir.text()), std::string::npos) << printed;
    EXPECT_NE(printed.find("No such file or directory\n"), std::string::npos) << printed;
}

TEST_F(SystemTest, LinkIsHandedWholeToTheHandler) {
    // Space, &, ^, | and quotes mean something to a command shell; the link must come through as
    // one unchanged entry.
    const std::string link = "https://example.test/a b?x=1&y=^2|\"q\"";
    nex::testing::ReportedLines reported;
    nex::open_link(fake, link);
    EXPECT_EQ(reported.take(), "");
    EXPECT_EQ(fake.opened_links(), std::vector<std::string>{link});
    EXPECT_TRUE(fake.spawns().empty());
}

TEST_F(SystemTest, LinkHandlerFailureGoesToStandardError) {
    fake.open_error = "no handler";
    nex::testing::ReportedLines reported;
    nex::open_link(fake, "mailto:someone@example.test");
    EXPECT_EQ(reported.take(), "Could not open link mailto:someone@example.test : no handler\n");
}

}  // namespace
