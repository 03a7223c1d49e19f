// Folder listings in the order NTFS lists names, whatever the file system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "utils/folder_listing.h"

namespace nex {
namespace {

TEST(NtfsNameLess, FoldsCaseFirstThenComparesAsWritten) {
    const struct {
        std::string_view a;
        std::string_view b;
        bool less;
    } cases[] = {
        {"a.txt", "B.txt", true},  // byte order has B first
        {"B.txt", "a.txt", false},
        {"a", "_", true},  // '_' sorts after the upper-case letters, before the lower-case ones
        {"_", "a", false},
        {"A", "a", true},  // equal without case: as written
        {"a", "A", false},
        {"a", "a", false},
        {"école", "Étude", true},  // byte order has É first
        {"Étude", "école", false},
        {"log10", "log9", true},  // no number order
        {"a", "a.txt", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string{c.a} + " < " + std::string{c.b});
        EXPECT_EQ(ntfs_name_less(c.a, c.b), c.less);
    }
}

TEST(ListFolder, AnswersTheEntriesInNtfsNameOrder) {
    testing::TempDir dir;
    for (const char* name : {"B.txt", "_notes.txt", "a.txt", "c"}) dir.write(name, "x");
    dir.write("Dossier/inner.txt", "x");
    const auto entries = list_folder(dir.text());
    ASSERT_TRUE(entries);
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& entry : *entries) got.emplace_back(entry.name, entry.path);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"a.txt", dir.text("a.txt")},
        {"B.txt", dir.text("B.txt")},
        {"c", dir.text("c")},
        {"Dossier", dir.text("Dossier")},
        {"_notes.txt", dir.text("_notes.txt")},
    };
    EXPECT_EQ(got, expected);
}

TEST(ListFolder, AbsentForWhatIsNotAFolder) {
    testing::TempDir dir;
    const std::string file = dir.write("file.txt", "x");
    for (const std::string& path : {dir.text("missing"), file, std::string()}) {
        EXPECT_FALSE(list_folder(path)) << path;
    }
}

}  // namespace
}  // namespace nex
