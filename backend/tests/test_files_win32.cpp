// The file commands on Windows: every file call goes through the wide-character API, so folder and
// file names outside the system's code page (é, €, an emoji) work; executables' metadata is read
// from our test images and from the system's own images, against the system's own reader.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/command_harness.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"
#include "utils/copy_file.h"
#include "utils/file_hash.h"
#include "utils/file_removal.h"
#include "utils/text_file.h"
#include "utils/tree_copy.h"
// Last: its macros (ERROR among them) would clash with the names above.
#include <windows.h>

namespace nex {
namespace {

using ::testing::StartsWith;
using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// "Projets été €" and a file name with an emoji.
constexpr char kFolder[] = "Projets \xC3\xA9t\xC3\xA9 \xE2\x82\xAC";
constexpr char kFile[] = "r\xC3\xA9sum\xC3\xA9 \xF0\x9F\x98\x80.txt";

/// The launcher in a temporary package whose folder names are not ASCII.
class WideNames : public testing::PackageTest {
protected:
    WideNames() : PackageTest(std::string(kFolder) + "/Pkg/Launcher/nex.exe") {}
    std::string at(const std::string& relative) const {
        return dir_.text(std::string(kFolder) + "/" + relative);
    }
};

TEST_F(WideNames, WriteReadAndJoinTexts) {
    const std::string file = at(std::string("new/") + kFile);
    const std::string text = "Caf\xC3\xA9 \xE2\x82\xAC\r\nK::V";
    EXPECT_EQ(value("write_file", {{"filePath", file}, {"content", text}}), true);
    EXPECT_TRUE(fs::is_regular_file(platform::fs_path(file)));
    EXPECT_EQ(value("read_file", {{"filePath", file}}), text);
    EXPECT_EQ(value("get_conf_data", {{"files", {file, at("missing.conf"), file}}}),
              text + "\r\n" + text + "\r\n");
    // A CSV in windows-1252: the euro sign is the byte 0x80.
    const std::string csv = at("export.csv");
    EXPECT_EQ(value("write_file", {{"filePath", csv}, {"content", "\xE2\x82\xAC;\xC3\xA9"}}), true);
    EXPECT_EQ(dir_.read(std::string(kFolder) + "/export.csv"), "\x80;\xE9");
}

TEST_F(WideNames, QuestionsAboutFilesAndFolders) {
    const std::string file = at(kFile);
    dir_.write(std::string(kFolder) + "/" + kFile, "x");
    fs::create_directories(platform::fs_path(at("vide \xE2\x82\xAC")));
    EXPECT_EQ(value("check_path_exist", {{"filePath", file}}), true);
    EXPECT_EQ(value("is_directory", {{"filePath", at("")}}), true);
    EXPECT_EQ(value("is_directory", {{"filePath", file}}), false);
    EXPECT_EQ(value("is_empty", {{"path", at("vide \xE2\x82\xAC")}}), true);
    EXPECT_EQ(value("is_empty", {{"path", at("")}}), false);
}

TEST_F(WideNames, CopiesFoldersAndPicturesAndHashes) {
    dir_.write(std::string(kFolder) + "/source/" + kFile, "abc");
    dir_.write(std::string(kFolder) + "/source/sous-dossier \xC3\xA9/b.cfg", "K::V");
    EXPECT_EQ(value("copy_folder", {{"src", at("source")}, {"dest", at("copie \xE2\x82\xAC/x")}}),
              true);
    EXPECT_EQ(dir_.read(std::string(kFolder) + "/copie \xE2\x82\xAC/x/" + kFile), "abc");
    EXPECT_EQ(dir_.read(std::string(kFolder) + "/copie \xE2\x82\xAC/x/sous-dossier \xC3\xA9/b.cfg"),
              "K::V");

    const std::string picture = dir_.write("carte \xC3\xA9t\xC3\xA9.png", "png");
    const std::string layers = at("Pkg/Launcher/public/layers");
    EXPECT_EQ(value("copy_image_into_root", {{"path", picture}, {"toRoot", "LAYERS"}}),
              layers + "\\carte \xC3\xA9t\xC3\xA9.png");
    EXPECT_EQ(value("copy_image_into_root", {{"path", picture}, {"toRoot", "LAYERS"}}),
              layers + "\\carte \xC3\xA9t\xC3\xA9_1.png");

    // The SHA-256 of "abc".
    EXPECT_EQ(hash_file(at(std::string("source/") + kFile)),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_TRUE(copy_file(at(std::string("source/") + kFile), at("seul/copie.txt")));
    EXPECT_EQ(hash_file(at("seul/copie.txt")), hash_file(at(std::string("source/") + kFile)));
    EXPECT_TRUE(delete_file(at("seul/copie.txt")));
    EXPECT_FALSE(fs::exists(platform::fs_path(at("seul/copie.txt"))));
}

TEST_F(WideNames, MissingFileRejectsWithTheOpenText) {
    const auto answer =
        commands_.answer("read_file", {{"filePath", at("absent \xE2\x82\xAC.txt")}});
    EXPECT_FALSE(answer.ok);
    EXPECT_THAT(answer.value.get<std::string>(), StartsWith("Could not open file : "));
}

/// Our test images, written by the build (wine shows the build machine's / as the drive Z:).
std::string fixture(const std::string& name) {
    return std::string(NEX_PE_FIXTURES) + "\\" + name;
}

TEST_F(WideNames, MetadataOfTestImagesInAWideFolder) {
    fs::create_directories(platform::fs_path(at("LOGICIELS")));
    for (const char* image : {"full64.exe", "full32.exe"}) {
        const std::string copy = at(std::string("LOGICIELS/") + image);
        fs::copy_file(platform::fs_path(fixture(image)), platform::fs_path(copy));
        EXPECT_EQ(value("get_metadata", {{"filePath", copy}}),
                  Json::array({"Korvel D\xC3\xA9mo", "4.2.1"}))
            << image;
    }
    // Stored with a root placeholder: resolved first.
    EXPECT_EQ(value("get_metadata", {{"filePath", R"(<EXECUTABLES>\full64.exe)"}}),
              Json::array({"Korvel D\xC3\xA9mo", "4.2.1"}));
    EXPECT_EQ(value("get_metadata", {{"filePath", fixture("no_version.exe")}}),
              Json::array({nullptr, nullptr}));
    EXPECT_EQ(value("get_metadata", {{"filePath", at("absent.exe")}}),
              Json::array({nullptr, nullptr}));
}

/// The product name and version in one version resource, read by the system's own reader: first
/// translation, its string table.
Json read_with_the_system(std::vector<char> block) {
    Json answer = Json::array({nullptr, nullptr});
    struct Translation {
        WORD language;
        WORD code_page;
    }* translations = nullptr;
    UINT length = 0;
    if (!::VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                          reinterpret_cast<void**>(&translations), &length) ||
        length < sizeof(Translation)) {
        return answer;
    }
    const wchar_t* names[] = {L"ProductName", L"ProductVersion"};
    for (int i = 0; i < 2; ++i) {
        wchar_t key[64];
        swprintf(key, 64, L"\\StringFileInfo\\%04x%04x\\%ls", translations->language,
                 translations->code_page, names[i]);
        wchar_t* text = nullptr;
        UINT characters = 0;
        if (::VerQueryValueW(block.data(), key, reinterpret_cast<void**>(&text), &characters)) {
            answer[i] = platform::path_text(std::wstring(text, wcsnlen(text, characters)));
        }
    }
    return answer;
}

BOOL CALLBACK read_one_language(HMODULE image, LPCWSTR type, LPCWSTR name, WORD language,
                                LONG_PTR answers) {
    const HRSRC resource = ::FindResourceExW(image, type, name, language);
    const HGLOBAL loaded = resource != nullptr ? ::LoadResource(image, resource) : nullptr;
    const auto* bytes =
        static_cast<const char*>(loaded != nullptr ? ::LockResource(loaded) : nullptr);
    if (bytes != nullptr) {
        // The reader wants room beside the block, as GetFileVersionInfoW leaves it.
        std::vector<char> block(bytes, bytes + ::SizeofResource(image, resource));
        block.resize(block.size() * 2 + 16);
        reinterpret_cast<std::vector<Json>*>(answers)->push_back(
            read_with_the_system(std::move(block)));
    }
    return TRUE;
}

BOOL CALLBACK read_every_language(HMODULE image, LPCWSTR type, LPWSTR name, LONG_PTR answers) {
    ::EnumResourceLanguagesW(image, type, name, read_one_language, answers);
    return TRUE;
}

/// What the system reads in each version resource of the image (an image may hold one per
/// language); none for an image without one; absent when the system cannot open the image.
std::optional<std::vector<Json>> system_answers(const std::wstring& file) {
    std::vector<Json> answers;
    const HMODULE image = ::LoadLibraryExW(
        file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (image == nullptr) return std::nullopt;
    ::EnumResourceNamesW(image, RT_VERSION, read_every_language,
                         reinterpret_cast<LONG_PTR>(&answers));
    ::FreeLibrary(image);
    return answers;
}

TEST_F(WideNames, SystemImagesAnswerWhatTheSystemReads) {
    const wchar_t* windows = _wgetenv(L"SystemRoot");
    ASSERT_NE(windows, nullptr);
    int named = 0;
    int images = 0;
    // 64-bit images in System32, 32-bit ones in SysWOW64.
    for (const wchar_t* folder : {L"System32", L"SysWOW64"}) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(fs::path(windows) / folder, error)) {
            const auto extension = entry.path().extension();
            if (extension != L".exe" && extension != L".dll") continue;
            const auto expected = system_answers(entry.path().native());
            if (!expected) continue;  // a library that wine is told not to load
            const std::string path = platform::path_text(entry.path());
            const Json answer = value("get_metadata", {{"filePath", path}});
            ++images;
            if (expected->empty()) {
                EXPECT_EQ(answer, Json::array({nullptr, nullptr})) << path;
                continue;
            }
            // With one resource per language, the answer is one of them.
            EXPECT_THAT(*expected, ::testing::Contains(answer)) << path;
            if (answer[0].is_string()) ++named;
        }
    }
    EXPECT_GE(images, 100);
    EXPECT_GE(named, 10);
}

// Whether this runs under wine, whose ReplaceFileW renames without carrying anything over.
bool under_wine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

TEST(AtomicSave, ReplacingAFileKeepsItsAttributes) {
    if (under_wine())
        GTEST_SKIP() << "wine's ReplaceFileW keeps none of the replaced file's attributes";
    testing::TempDir dir;
    const std::string path = dir.write(kFile, "old");
    const std::wstring wide = platform::fs_path(path).wstring();
    ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_HIDDEN));
    EXPECT_TRUE(write_file(path, "new"));
    EXPECT_EQ(dir.read(kFile), "new");
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_HIDDEN);
}

}  // namespace
}  // namespace nex
