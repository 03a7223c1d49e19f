// The lexical path rules, in Windows syntax (the launcher's stored paths) with POSIX equivalents.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "utils/path.h"

namespace nex {
namespace {

constexpr PathSyntax W = PathSyntax::Windows;
constexpr PathSyntax P = PathSyntax::Posix;

struct TextCase {
    PathSyntax syntax;
    std::string_view input;
    std::string_view expected;
};

// nullopt means no answer and differs from an empty one: the parent of "a" is "", while the parent
// of "" is nullopt.
struct OptionalCase {
    PathSyntax syntax;
    std::string_view input;
    std::optional<std::string_view> expected;
};

std::string trace(PathSyntax syntax, std::string_view input) {
    return (syntax == W ? "windows: [" : "posix: [") + std::string{input} + "]";
}

// Pieces joined one after the other, then the normal form, as the page interface's path.join
// does: the pages' suite reads the same cases, so both sides give one answer.
TEST(PathNormalForm, OfJoinsAsThePagesJoin) {
    std::ifstream file{NEX_PATH_JOIN_CASES};
    ASSERT_TRUE(file) << NEX_PATH_JOIN_CASES;
    const auto cases = nlohmann::json::parse(file);
    // An empty case list would run no loop body and pass without having compared anything.
    ASSERT_GT(cases.size(), 0u);
    for (const auto& c : cases) {
        const auto parts = c.at("join").get<std::vector<std::string>>();
        for (const auto& [syntax, answer] : {std::pair{W, "windows"}, std::pair{P, "posix"}}) {
            SCOPED_TRACE(trace(syntax, c.at("join").dump()));
            std::string joined;
            // With no pieces there is no parts[0] to read; joined then stays empty and the case
            // checks the normal form of "".
            if (!parts.empty()) {
                const std::vector<std::string_view> rest(parts.begin() + 1, parts.end());
                joined = join_names(parts[0], rest, syntax);
            }
            EXPECT_EQ(normal_form(joined, syntax), c.at(answer).get<std::string>());
        }
    }
}

TEST(PathNormalForm, ARelativePathNeverTakesADrive) {
    const TextCase cases[] = {
        {W, R"(.\C:\x)", R"(.\C:\x)"},        {W, R"(a\..\C:)", R"(.\C:)"},
        {W, R"(..\D:rel\y)", R"(.\D:rel\y)"}, {W, R"(.\C:\..\x)", "x"},
        {W, R"(\.\C:\x)", R"(\C:\x)"},        {P, R"(.\C:\x)", "C:/x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(trace(c.syntax, c.input));
        const std::string normal = normal_form(c.input, c.syntax);
        EXPECT_EQ(normal, c.expected);
        EXPECT_FALSE(is_absolute_path(normal, c.syntax));
        EXPECT_EQ(normal_form(normal, c.syntax), normal);
    }
}

TEST(PathIsAbsolute, NeedsARootedPrefix) {
    // Windows syntax needs both a prefix and a root: C:folder lacks the root, \folder lacks the
    // prefix, and \\server is no full prefix without a share name. In Posix syntax one leading
    // separator of either kind is enough, and C:\x is relative.
    const struct {
        PathSyntax syntax;
        std::string_view input;
        bool expected;
    } cases[] = {
        {W, R"(C:\)", true},
        {W, "C:/x", true},
        {W, "z:\\x", true},
        {W, R"(\\srv\share)", true},
        {W, "//srv/share/x", true},
        {W, R"(\\.\COM1)", true},
        {W, R"(\\?\C:\x)", true},
        {W, "x", false},
        {W, R"(.\x)", false},
        {W, R"(..\x)", false},
        {W, "C:folder", false},
        {W, "C:", false},
        {W, R"(\folder)", false},
        {W, R"(\\server)", false},
        {W, R"(\\server\)", false},
        {W, R"(1:\x)", false},
        {W, R"(<PROJECTS>\P1)", false},
        {W, "", false},
        {P, "/x", true},
        {P, R"(\x)", true},
        {P, "x", false},
        {P, R"(C:\x)", false},
        {P, "<PROJECTS>/x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(trace(c.syntax, c.input));
        EXPECT_EQ(is_absolute_path(c.input, c.syntax), c.expected);
    }
}

TEST(PathJoin, PrefixesAndRootsOfThePathWin) {
    // A rooted path without a prefix keeps the folder's drive or share, so C:\Apps with \x gives
    // C:\x, while D:rel brings its own drive and replaces the folder. An empty path still adds a
    // separator after C:\Apps. Nothing is normalised: a/b keeps its slash. In Posix syntax a
    // rooted path drops even a share, so //srv/share/a with /x gives /x.
    const struct {
        PathSyntax syntax;
        std::string_view folder;
        std::string_view path;
        std::string_view expected;
    } cases[] = {
        {W, R"(C:\Apps)", "x", R"(C:\Apps\x)"},
        {W, R"(C:\Apps\)", "x", R"(C:\Apps\x)"},
        {W, "C:/Apps/", "x", "C:/Apps/x"},
        {W, R"(C:\Apps)", R"(\x)", R"(C:\x)"},
        {W, R"(\\srv\share\a)", R"(\x)", R"(\\srv\share\x)"},
        {W, R"(C:\Apps)", "D:rel", "D:rel"},
        {W, R"(C:\Apps)", R"(\\srv\s\x)", R"(\\srv\s\x)"},
        {W, R"(C:\Apps)", "", R"(C:\Apps\)"},
        {W, R"(C:\Apps)", "a/b", R"(C:\Apps\a/b)"},
        {W, "", "x", "x"},
        {P, "/apps", "x", "/apps/x"},
        {P, "/apps/", "", "/apps/"},
        {P, "/apps", "/x", "/x"},
        {P, "/apps", R"(Site A\P1)", R"(/apps/Site A\P1)"},
        {P, "//srv/share/a", "/x", "/x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(trace(c.syntax, std::string{c.folder} + " + " + std::string{c.path}));
        EXPECT_EQ(join_path(c.folder, c.path, c.syntax), c.expected);
    }
    EXPECT_EQ(join_names(R"(C:\Apps)", {"public", "config", "data.json"}, W),
              R"(C:\Apps\public\config\data.json)");
    EXPECT_EQ(join_names("public", {"execs_config", "LIBRARIES"}, P),
              "public/execs_config/LIBRARIES");
}

TEST(PathParent, DropsTheLastNameButNotTheRoot) {
    // This works on the text alone, so .. is a name like any other and C:\a\.. has the parent
    // C:\a. Trailing and doubled separators before the cut go, but the rest keeps its spelling,
    // slashes included. The root stays: \\srv\share\x gives the share with its separator, and the
    // bare share has no parent.
    const OptionalCase cases[] = {
        {W, R"(C:\a\b\c.txt)", R"(C:\a\b)"},
        {W, R"(C:\a)", R"(C:\)"},
        {W, R"(C:\a\b\)", R"(C:\a)"},
        {W, R"(C:\a\\b)", R"(C:\a)"},
        {W, R"(C:\a\..)", R"(C:\a)"},
        {W, R"(C:\)", std::nullopt},
        {W, "C:", std::nullopt},
        {W, "C:a", "C:"},
        {W, R"(\\srv\share)", std::nullopt},
        {W, R"(\\srv\share\x)", R"(\\srv\share\)"},
        {W, R"(C:\Apps\PROJETS/P1/../P2)", R"(C:\Apps\PROJETS/P1/..)"},
        {W, R"(<PROJECTS>\P1)", "<PROJECTS>"},
        {W, "a", ""},
        {W, "", std::nullopt},
        {P, "/a/b/c.txt", "/a/b"},
        {P, "/a", "/"},
        {P, "/", std::nullopt},
        {P, R"(<PROJECTS>\P1)", "<PROJECTS>"},
        {P, "//srv/share/x", "//srv/share/"},
        {P, "//srv/share", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(trace(c.syntax, c.input));
        EXPECT_EQ(parent_of(c.input, c.syntax), c.expected);
    }
}

TEST(PathStem, LastNameWithoutItsLastExtension) {
    // A dot that opens the name starts no extension, so .profile is its own stem. A final . is
    // skipped and C:\a\dir\. gives dir, but a final .. or a bare root has no stem.
    const OptionalCase cases[] = {
        {W, R"(C:\tools\viewer.exe)", "viewer"},
        {W, R"(C:\a\report.v2.txt)", "report.v2"},
        {W, R"(C:\a\.profile)", ".profile"},
        {W, R"(C:\a\dir\)", "dir"},
        {W, R"(C:\a\dir\.)", "dir"},
        {W, R"(C:\a\archive.)", "archive"},
        {W, "C:/a/b.txt", "b"},
        {W, R"(C:\)", std::nullopt},
        {W, R"(C:\a\..)", std::nullopt},
        {W, R"(\\srv\share)", std::nullopt},
        {W, "", std::nullopt},
        {P, "/tools/viewer.exe", "viewer"},
        {P, R"(C:\tools\viewer.exe)", "viewer"},
        {P, "/a/dir/", "dir"},
        {P, "/", std::nullopt},
        {P, "/a/..", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(trace(c.syntax, c.input));
        EXPECT_EQ(file_stem(c.input, c.syntax), c.expected);
    }
}

TEST(PathExtension, TextAfterTheLastDotOfTheLastName) {
    // A trailing dot gives an empty extension and no dot gives nullopt. In ..kvuser the last dot
    // is the second character, not the first, so kvuser counts as an extension; the dot in the
    // folder a.d has no say.
    const OptionalCase cases[] = {
        {W, R"(C:\a\user.kvuser)", "kvuser"}, {W, R"(C:\a\report.v2.KVUSER)", "KVUSER"},
        {W, R"(C:\a\.kvuser)", std::nullopt}, {W, R"(C:\a\..kvuser)", "kvuser"},
        {W, R"(C:\a\archive.)", ""},          {W, R"(C:\a\plain)", std::nullopt},
        {W, R"(C:\a.d\plain)", std::nullopt}, {W, R"(C:\a\..)", std::nullopt},
        {P, "/a/user.kvuser/", "kvuser"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(trace(c.syntax, c.input));
        EXPECT_EQ(file_extension(c.input, c.syntax), c.expected);
    }
}

TEST(PathSplit, PrefixAsWrittenRootAndNames) {
    // Empty names from doubled separators and . names vanish, yet .. stays, since splitting
    // resolves nothing. C:rel\.\x has the prefix C: without a root, and Posix syntax reads the
    // same C: as a first name.
    const struct {
        PathSyntax syntax;
        std::string_view input;
        std::string_view prefix;
        bool rooted;
        std::vector<std::string_view> names;
    } cases[] = {
        {W, R"(c:/Projects//Alpha/)", "c:", true, {"Projects", "Alpha"}},
        {W, R"(C:rel\.\x)", "C:", false, {"rel", "x"}},
        {W, R"(//srv/share\x\..)", "//srv/share", true, {"x", ".."}},
        {W, R"(\x)", "", true, {"x"}},
        {W, "", "", false, {}},
        {P, "/home/a", "", true, {"home", "a"}},
        {P, "C:/a", "", false, {"C:", "a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(trace(c.syntax, c.input));
        const PathParts parts = split_path(c.input, c.syntax);
        EXPECT_EQ(parts.prefix, c.prefix);
        EXPECT_EQ(parts.rooted, c.rooted);
        EXPECT_EQ(parts.names, c.names);
    }
}

TEST(PathPlaceholder, UpperCaseNameInAngleBrackets) {
    // No letters are needed, so <> counts. In <<A> the match begins at the second bracket. A digit
    // or a lower-case letter between the brackets rules a candidate out.
    const struct {
        std::string_view input;
        bool expected;
    } cases[] = {
        {R"(<PROJECTS>\P1)", true},
        {R"(<>\x)", true},
        {R"(a\<B>\c)", true},
        {"<<A>", true},
        {R"(<projects>\x)", false},
        {"<A1>", false},
        {"<A", false},
        {"A>", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(has_placeholder(c.input), c.expected);
    }
}

TEST(PathPlaceholder, RootNameLiesBetweenTheFirstTwoBrackets) {
    EXPECT_EQ(placeholder_root_name(R"(<PROJECTS>\P1)"), "PROJECTS");
    EXPECT_EQ(placeholder_root_name(R"(<>\x)"), "");
    // The first two brackets count whichever way they point: here they are > and <, so the name is
    // y and not PROJECTS.
    EXPECT_EQ(placeholder_root_name(R"(x>y<PROJECTS>)"), "y");
    EXPECT_EQ(placeholder_root_name("<PROJECTS"), std::nullopt);
    EXPECT_EQ(placeholder_root_name("none"), std::nullopt);
}

TEST(PathPlaceholder, EveryPlaceholderTakesTheFolderLiterally) {
    EXPECT_EQ(replace_placeholders(R"(<PROJECTS>\a\<LAYERS>)", R"(C:\P)"), R"(C:\P\a\C:\P)");
    EXPECT_EQ(replace_placeholders(R"(<<A>>)", "F"), "<F>");
    // In a regular expression replacement $& and $1 would stand for matched text; here they must
    // arrive unchanged, once for each placeholder.
    EXPECT_EQ(replace_placeholders(R"(<A><B>)", "$&$1"), "$&$1$&$1");
    EXPECT_EQ(replace_placeholders(R"(<a>\x)", "F"), R"(<a>\x)");
}

// The package of the examples: the executable folder and the roots built from it.
const std::map<std::string, std::string, std::less<>> kWindowsRoots{
    {"EXECUTABLES", R"(C:\Apps\LOGICIELS)"},
    {"PROJECTS", R"(C:\Apps\PROJETS)"},
    {"LAYERS", R"(C:\Apps\Pkg\Launcher\public\layers)"},
    {"ICONS", R"(C:\Apps\Pkg\Launcher\public\icons)"},
    {"POPUP", R"(C:\Apps\Pkg\Launcher\public\popup)"},
};
const std::map<std::string, std::string, std::less<>> kPosixRoots{
    {"EXECUTABLES", "/apps/LOGICIELS"},
    {"PROJECTS", "/apps/PROJETS"},
    {"LAYERS", "/apps/pkg/launcher/public/layers"},
};
const std::map<PathSyntax, std::string> kExecFolder{{W, R"(C:\Apps\Pkg\Launcher)"},
                                                    {P, "/apps/pkg/launcher"}};

// The lookup holds a reference, so the map must outlive it; the global maps do, and a test with
// its own map keeps it in scope. std::less<> lets find take the string_view without building a
// string.
RootLookup lookup_in(const std::map<std::string, std::string, std::less<>>& roots) {
    return [&roots](std::string_view name) -> std::optional<std::string> {
        auto found = roots.find(name);
        if (found == roots.end()) return std::nullopt;
        return found->second;
    };
}

RootLookup roots_of(PathSyntax syntax) {
    return lookup_in(syntax == W ? kWindowsRoots : kPosixRoots);
}

TEST(PathResolve, AnchorsExpandsAndNormalises) {
    // The form of the input picks the route. An absolute path is only normalised, even with a
    // placeholder in it. A placeholder is replaced as text, so the .. in <PROJECTS>/P1/../P2
    // survives, and an unknown root leaves the path alone. Other relative paths are joined to the
    // executable folder and normalised: ..\..\PROJETS\P1 climbs from C:\Apps\Pkg\Launcher to
    // C:\Apps. With two placeholders the first one picks the folder for both, so <LAYERS> also
    // turns into C:\Apps\PROJETS.
    const TextCase cases[] = {
        {W, R"(C:/Data//Projects/./A/../B/)", R"(C:\Data\Projects\B)"},
        {W, R"(C:\..\x)", R"(C:\x)"},
        {W, R"(\\srv\share\dir\..\x)", R"(\\srv\share\x)"},
        {W, R"(sub\file.txt)", R"(C:\Apps\Pkg\Launcher\sub\file.txt)"},
        {W, R"(..\..\PROJETS\P1)", R"(C:\Apps\PROJETS\P1)"},
        {W, "", R"(C:\Apps\Pkg\Launcher)"},
        {W, R"(\x)", R"(C:\x)"},
        {W, "D:rel", "D:rel"},
        {W, R"(<PROJECTS>\P1)", R"(C:\Apps\PROJETS\P1)"},
        {W, R"(<PROJECTS>/P1/../P2)", R"(C:\Apps\PROJETS/P1/../P2)"},
        {W, R"(<NOTAROOT>\x)", R"(<NOTAROOT>\x)"},
        {W, R"(<>\x)", R"(<>\x)"},
        {W, R"(<projects>\x)", R"(C:\Apps\Pkg\Launcher\<projects>\x)"},
        {W, R"(<PROJECTS>\a\<LAYERS>)", R"(C:\Apps\PROJETS\a\C:\Apps\PROJETS)"},
        {W, R"(C:\x\<PROJECTS>)", R"(C:\x\<PROJECTS>)"},
        {W, R"(C:\x\.\<PROJECTS>\)", R"(C:\x\<PROJECTS>)"},
        {P, R"(<PROJECTS>\Site A\P1)", R"(/apps/PROJETS\Site A\P1)"},
        {P, R"(sub\file.txt)", "/apps/pkg/launcher/sub/file.txt"},
        {P, R"(..\..\PROJETS\P1)", "/apps/PROJETS/P1"},
        {P, "", "/apps/pkg/launcher"},
        {P, "/data//x/./a/../b/", "/data/x/b"},
        {P, R"(<NOTAROOT>\x)", R"(<NOTAROOT>\x)"},
        {P, R"(//srv/share\dir\..\x)", "//srv/share/x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(trace(c.syntax, c.input));
        EXPECT_EQ(resolve_path(c.input, kExecFolder.at(c.syntax), roots_of(c.syntax), c.syntax),
                  c.expected);
    }
}

TEST(PathResolve, RootFolderIsInsertedAsItIs) {
    const std::map<std::string, std::string, std::less<>> roots{
        {"PROJECTS", R"(\\srv\apps$x\PROJETS)"}};
    EXPECT_EQ(resolve_path(R"(<PROJECTS>\P1)", kExecFolder.at(W), lookup_in(roots), W),
              R"(\\srv\apps$x\PROJETS\P1)");
}

TEST(PathResolve, WithoutRootsOrExecutableFolder) {
    // An empty lookup leaves a placeholder path as written, and without an executable folder a
    // relative path is normalised but stays relative. In ..\x there is no name to climb from, so
    // the .. is dropped and x remains.
    const TextCase cases[] = {
        {W, R"(<PROJECTS>\P1)", R"(<PROJECTS>\P1)"},
        {W, R"(sub\x)", R"(sub\x)"},
        {W, R"(..\x)", "x"},
        {W, "public/execs_config/OSTREL/default", R"(public\execs_config\OSTREL\default)"},
        {W, R"(C:/a/./b)", R"(C:\a\b)"},
        {P, R"(public\execs_config\OSTREL\default)", "public/execs_config/OSTREL/default"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(trace(c.syntax, c.input));
        EXPECT_EQ(resolve_path(c.input, std::nullopt, RootLookup{}, c.syntax), c.expected);
    }
}

std::vector<NamedFolder> ordered_roots(PathSyntax syntax) {
    const auto& roots = syntax == W ? kWindowsRoots : kPosixRoots;
    std::vector<NamedFolder> folders;
    // This list sets the order, since walking the map would go by name, with ICONS before
    // PROJECTS. The order matters because shortest_root_form lets the earlier of two equally short
    // forms win. Posix syntax has no ICONS or POPUP, so these are skipped there.
    for (std::string_view name : {"EXECUTABLES", "PROJECTS", "LAYERS", "ICONS", "POPUP"}) {
        if (auto found = roots.find(name); found != roots.end()) {
            folders.push_back({found->first, found->second});
        }
    }
    return folders;
}

// Hands over the path both as written and resolved: roots are searched in the written text, and
// the resolved form is the answer to beat.
std::string shortest(PathSyntax syntax, std::string_view path) {
    return shortest_root_form(path,
                              resolve_path(path, kExecFolder.at(syntax), roots_of(syntax), syntax),
                              ordered_roots(syntax));
}

TEST(PathShortestRootForm, ThePlaceholderFormWinsOnlyWhenShorter) {
    // C:\Apps\PROJETS\P1 has 18 characters and <PROJECTS>\P1 has 13, so the placeholder form wins.
    // Folders match as exact text with no regard for where a name ends, which is why PROJETS2
    // becomes <PROJECTS>2. C:/Apps/PROJETS/P1 contains no root text and is as long as its resolved
    // form, so the resolved form stays.
    const TextCase cases[] = {
        {W, R"(C:\Apps\PROJETS\P1)", R"(<PROJECTS>\P1)"},
        {W, R"(C:\Apps\PROJETS)", "<PROJECTS>"},
        {W, R"(C:\Apps\Pkg\Launcher\public\layers\map.png)", R"(<LAYERS>\map.png)"},
        {W, R"(D:\Other\x)", R"(D:\Other\x)"},
        {W, R"(D:/Other/./x)", R"(D:\Other\x)"},
        {W, R"(sub\x)", R"(sub\x)"},
        {W, R"(<PROJECTS>\P1)", R"(<PROJECTS>\P1)"},
        {W, R"(c:\apps\projets\P1)", R"(c:\apps\projets\P1)"},
        {W, R"(C:/Apps/PROJETS/P1)", R"(C:\Apps\PROJETS\P1)"},
        {W, R"(C:\Apps\PROJETS2\x)", R"(<PROJECTS>2\x)"},
        {W, "", ""},
        {P, "/apps/PROJETS/P1", "<PROJECTS>/P1"},
        {P, "/apps/PROJETS2/x", "<PROJECTS>2/x"},
        {P, "/apps/pkg/launcher/public/layers/map.png", "<LAYERS>/map.png"},
        {P, "/other/./x", "/other/x"},
        {P, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(trace(c.syntax, c.input));
        EXPECT_EQ(shortest(c.syntax, c.input), c.expected);
    }
    // <PROJECTS>2\x resolves back to where it came from.
    EXPECT_EQ(resolve_path(R"(<PROJECTS>2\x)", kExecFolder.at(W), roots_of(W), W),
              R"(C:\Apps\PROJETS2\x)");
}

TEST(PathShortestRootForm, TiesKeepTheEarlierAnswer) {
    const std::vector<NamedFolder> roots{{"AB", "xyzw"}, {"CD", "xyzw"}};
    // <AB> has four characters, as many as the resolved "1234", and a tie leaves the resolved form
    // in place.
    EXPECT_EQ(shortest_root_form("xyzw", "1234", roots), "1234");
    // Both occurrences are replaced, and 8 characters beat the 9 of the resolved form; <CD><CD> is
    // equally short but comes later in the list.
    EXPECT_EQ(shortest_root_form("xyzwxyzw", "123456789", roots), "<AB><AB>");
    // Without roots there is no other form to try, so the resolved form is returned although the
    // written path is shorter.
    EXPECT_EQ(shortest_root_form("C:\\x", "long resolved form", {}), "long resolved form");
}

TEST(PathDevLayout, OnlyTheTwoDebugEndingsChange) {
    // The ending decides whether anything changes, but then earlier occurrences are replaced too:
    // in D:\target\debug\a\target\debug both \target\debug parts shrink to one separator, which
    // leaves two in a row before the a. Without such an ending the same text in the middle stays.
    // Letter case must match.
    const TextCase cases[] = {
        {W, R"(C:\src\target\debug)", R"(C:\src\)"},
        {W, R"(C:\src\target\debug\deps)", R"(C:\src\backend)"},
        {W, R"(D:\target\debug\x)", R"(D:\target\debug\x)"},
        {W, R"(D:\target\debug\a\target\debug)", R"(D:\\a\)"},
        {W, R"(D:\target\debug\deps\a\target\debug\deps)", R"(D:\backend\a\backend)"},
        {W, R"(C:\src\target\release)", R"(C:\src\target\release)"},
        {W, R"(C:\src\Target\Debug)", R"(C:\src\Target\Debug)"},
        {P, "/src/target/debug", "/src/"},
        {P, "/src/target/debug/deps", "/src/backend"},
        {P, "/src/target/release", "/src/target/release"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(trace(c.syntax, c.input));
        EXPECT_EQ(dev_layout_folder(c.input, c.syntax), c.expected);
    }
}

TEST(PathExecDir, ParentOfTheExecutableWithTheDevLayout) {
    // The parent is taken first and its ending changed after that: D:\src\target\debug\app.exe
    // gives D:\src\target\debug, and then D:\src with its separator. The parent of app.exe is
    // empty, which counts as no folder.
    const OptionalCase cases[] = {
        {W, R"(C:\Apps\Pkg\Launcher\app.exe)", R"(C:\Apps\Pkg\Launcher)"},
        {W, R"(E:\app.exe)", R"(E:\)"},
        {W, R"(D:\src\target\debug\app.exe)", R"(D:\src\)"},
        {W, R"(D:\src\target\debug\deps\app.exe)", R"(D:\src\backend)"},
        {W, "app.exe", std::nullopt},
        {W, R"(C:\)", std::nullopt},
        {P, "/opt/nex/nex", "/opt/nex"},
        {P, "/nex", "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(trace(c.syntax, c.input));
        EXPECT_EQ(exec_dir_of(c.input, c.syntax), c.expected);
    }
}

TEST(PathPlainName, OneFolderNameOnly) {
    for (std::string_view name : {"3.2.0.1", "default", "v 2", ".hidden", "a..b"}) {
        EXPECT_TRUE(is_plain_name(name)) << name;
    }
    // No syntax is passed, so both separators are refused, as are a colon and either angle
    // bracket. Dots matter only when the whole name is one or two of them.
    for (std::string_view name :
         {"", ".", "..", R"(..\x)", "a/b", R"(a\b)", "C:", "C:x", "<PROJECTS>", "a>b"}) {
        EXPECT_FALSE(is_plain_name(name)) << name;
    }
}

}  // namespace
}  // namespace nex
