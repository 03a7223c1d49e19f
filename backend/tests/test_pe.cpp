/*
 * Checks how a product name and version are read out of Windows executables, and that malformed
 * input yields empty fields instead of a crash or a hang. One group of tests reads linked images
 * from a fixture directory; another damages copies of them by truncating, inverting header bytes
 * or flipping bytes one after another. The last group assembles its input in memory: blocks nest
 * into a version resource, which is hung under a directory tree and wrapped in a minimal image.
 * Scratch files carry these bytes to the reader, since it takes a path and not a buffer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "state/roots.h"
#include "state/states.h"
#include "support/command_harness.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"
#include "utils/pe.h"

namespace nex {

// GoogleTest finds PrintTo by argument-dependent lookup, which does not look into an unnamed
// namespace, so this overload stands outside the one below. An absent field and the text "null"
// print alike.
void PrintTo(const ProductInfo& info, std::ostream* out) {
    *out << "[" << info.name.value_or("null") << ", " << info.version.value_or("null") << "]";
}

namespace {

namespace fs = std::filesystem;
using std::nullopt;

// The directory comes from a macro that has to be defined when this is compiled.
const fs::path kImages = NEX_PE_FIXTURES;

// Binary mode keeps the bytes exact on platforms that translate line ends. A file that cannot be
// opened gives an empty string, not an error.
std::string bytes_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Widens each character to two little-endian bytes, so "ab" becomes 61 00 62 00. This holds for
// ASCII only, and no terminator is added: callers append two zero bytes where the format wants
// one.
std::string utf16(std::string_view ascii) {
    std::string b;
    for (const char c : ascii) b += std::string{c, '\0'};
    return b;
}

class ScratchTest : public ::testing::Test {
protected:
    // Writes `bytes` to the scratch file `name` and reads its product information.
    ProductInfo read_bytes(std::string_view bytes, const std::string& name = "image.exe") {
        return read_product_info(dir_.write(name, std::string(bytes)));
    }

    // GoogleTest builds a new fixture for each test, so each test gets its own directory object.
    testing::TempDir dir_;
};

// The label serves as the image's file stem and as the test name, so it may hold only letters,
// digits and underscores. In the other two fields, nullopt means that the image gives no such
// value, which differs from an empty string.
struct Expected {
    const char* label;
    std::optional<std::string> name, version;
};
void PrintTo(const Expected& e, std::ostream* out) {
    *out << e.label;
}

// --- Images linked from the .rc files ---------------------------------------------------------

class ImageTest : public ::testing::TestWithParam<Expected> {};

TEST_P(ImageTest, AnswersTheFirstTranslationsStrings) {
    const Expected& e = GetParam();
    const ProductInfo info =
        read_product_info((kImages / (std::string(e.label) + ".exe")).string());
    EXPECT_EQ(info.name, e.name);
    EXPECT_EQ(info.version, e.version);
}

// The name in "second_table" is split into two literals because a hex escape takes every hex digit
// that follows: without the break, the "a" of "ais" would be read as part of \xA7.
INSTANTIATE_TEST_SUITE_P(Images, ImageTest,
                         ::testing::Values(Expected{"full64", "Korvel D\xC3\xA9mo", "4.2.1"},
                                           Expected{"full32", "Korvel D\xC3\xA9mo", "4.2.1"},
                                           Expected{"name_only", "Ostrel", nullopt},
                                           Expected{"other_table", nullopt, nullopt},
                                           Expected{"empty_translation", nullopt, nullopt},
                                           Expected{"lower_key", "Korvel Manager", "2.0.3"},
                                           Expected{"second_table",
                                                    "Korvel (Fran\xC3\xA7"
                                                    "ais)",
                                                    "3.1"},
                                           Expected{"no_version", nullopt, nullopt},
                                           Expected{"no_resource", nullopt, nullopt}),
                         [](const auto& row) { return std::string(row.param.label); });

// --- Files that are not images, or not whole ones ---------------------------------------------

using FileTest = ScratchTest;

TEST_F(FileTest, NonImagesAnswerNothing) {
    EXPECT_EQ(read_bytes("KEY::VALUE\r\nOTHER::1\r\n", "notes.txt"), ProductInfo{});
    EXPECT_EQ(read_bytes("", "empty.exe"), ProductInfo{});
    EXPECT_EQ(read_bytes("MZ", "stub.exe"), ProductInfo{});
    EXPECT_EQ(read_product_info(dir_.text("missing.exe")), ProductInfo{});
    EXPECT_EQ(read_product_info(dir_.text()), ProductInfo{});
    // Cut at the NUL, the path would name a real image.
    const std::string cut = (kImages / "full64.exe").string() + std::string(1, '\0') + ".txt";
    // The NUL is added as a one-character string because a literal such as "\0.txt" would count as
    // empty when appended, leaving the plain path of the real image.
    EXPECT_EQ(read_product_info(cut), ProductInfo{});
}

TEST_F(FileTest, GetMetadataCommandResolvesAStoredPath) {
    // The state is rooted in pkg/launcher while the image is written under LOGICIELS, beside pkg.
    // The expected answers therefore hold only if <EXECUTABLES> resolves to that LOGICIELS
    // directory.
    testing::CommandHarness commands{app_state_in(dir_.text("pkg/launcher"))};
    dir_.write("LOGICIELS/viewer/viewer.exe", bytes_of(kImages / "full64.exe"));
    EXPECT_EQ(commands.value("get_metadata", {{"filePath", "<EXECUTABLES>/viewer/viewer.exe"}}),
              testing::Json::array({"Korvel D\xC3\xA9mo", "4.2.1"}));
    // A file that does not exist is a normal answer of two nulls, not a command error.
    EXPECT_EQ(commands.value("get_metadata", {{"filePath", "<EXECUTABLES>/viewer/missing.exe"}}),
              testing::Json::array({nullptr, nullptr}));
}

// Where the version resource of the linked images ends: its last block, the translation, is
// followed by the one pair (4 bytes), and the resource's data is padded to 4 bytes.
std::size_t version_resource_end(const std::string& bytes) {
    // The two zero bytes are the key's own terminator. The key takes 22 + 2 = 24 bytes, which
    // leaves the pair directly behind it if the value starts on a 4-byte boundary.
    const std::string key = utf16("Translation") + std::string(2, '\0');
    const std::size_t at = bytes.find(key);
    // Adding 3 and clearing the low two bits rounds up to a multiple of 4: 0x5C6 + 3 = 0x5C9
    // becomes 0x5C8. A result of 0 means the key was not found, and a caller has to rule that out
    // before using it as a limit.
    return at == std::string::npos ? 0 : (at + key.size() + 4 + 3) & ~std::size_t{3};
}

TEST_F(FileTest, EveryCutOfAnImageAnswersAllOrNothing) {
    for (const char* image : {"full64.exe", "full32.exe"}) {
        const std::string bytes = bytes_of(kImages / image);
        const ProductInfo whole = read_product_info((kImages / image).string());
        // Both values must be present, or "all" and "nothing" could be the same answer and the
        // comparison below would prove little.
        ASSERT_TRUE(whole.name && whole.version) << image;
        // Every cut short of the resource's end answers nothing; every longer one answers all.
        const std::size_t needed = version_resource_end(bytes);
        ASSERT_GT(needed, 0u) << image;
        const fs::path path = dir_.write("cut.exe", bytes);
        // Starts at the full size and ends at 0, because the test decrements before the body runs.
        // Going downwards lets one file serve for all lengths: each resize only drops bytes from
        // the end, so what remains is a true prefix of the image.
        for (std::size_t length = bytes.size() + 1; length-- > 0;) {
            fs::resize_file(path, length);
            const ProductInfo cut = read_product_info(path.string());
            EXPECT_EQ(cut, length < needed ? ProductInfo{} : whole)
                << image << " cut at " << length;
        }
    }
}

TEST_F(FileTest, BrokenHeadersAnswerNothing) {
    const std::string bytes = bytes_of(kImages / "full64.exe");
    // Offset 0x3C holds where the PE signature starts; the low two bytes are enough for these
    // images. The casts stop a byte of 0x80 or more from being sign-extended and spoiling the sum.
    const std::size_t nt =
        static_cast<unsigned char>(bytes[0x3C]) | static_cast<unsigned char>(bytes[0x3D]) << 8;
    // The optional header follows the 4-byte signature and the 20-byte file header, hence nt + 24.
    // One inverted byte in each place is enough to spoil the value there.
    const struct {
        const char* label;
        std::size_t at;
    } cases[] = {{"DOS signature", 0}, {"PE signature", nt}, {"optional header magic", nt + 24}};
    for (const auto& c : cases) {
        std::string broken = bytes;
        broken[c.at] = static_cast<char>(broken[c.at] ^ 0xFF);
        EXPECT_EQ(read_bytes(broken), ProductInfo{}) << c.label;
    }
}

TEST_F(FileTest, AnyFlippedByteIsReadSafely) {
    for (const char* image : {"full64.exe", "full32.exe"}) {
        const std::string bytes = bytes_of(kImages / image);
        // Headers, resource directory and version resource: all that the reader looks at.
        const fs::path path = dir_.write("flipped.exe", bytes);
        // The stream stays open for the whole loop and patches single bytes in place, which avoids
        // rewriting the image for each position.
        std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
        for (std::size_t at = 0; at < version_resource_end(bytes); ++at) {
            // XOR with a non-zero constant guarantees that the byte changes. The flush is needed
            // because the reader opens the file by its path and would not see bytes still held in
            // this stream's buffer.
            file.seekp(static_cast<std::streamoff>(at)).put(static_cast<char>(bytes[at] ^ 0xA5));
            file.flush();
            read_product_info(path.string());  // must return; any answer is acceptable
            // Puts the original byte back so that just one byte differs at a time. It reaches the
            // file no later than the flush of the next round.
            file.seekp(static_cast<std::streamoff>(at)).put(bytes[at]);
        }
        // Stream errors stick, so this one check also reveals a write that failed anywhere in the
        // loop, after which the flips would not have been tested.
        ASSERT_TRUE(file.flush()) << image;
    }
}

// --- Hand-made resources ----------------------------------------------------------------------

void put16(std::string& b, std::size_t at, std::uint32_t v) {
    // Stores the low 16 bits in little-endian order and drops the rest. The two bytes must already
    // exist, as the string is not grown.
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8 & 0xFF);
}
void put32(std::string& b, std::size_t at, std::uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}
// Builds text from raw UTF-16 units, which allows unpaired surrogates and embedded zeros that
// utf16() cannot express.
std::string u16s(std::initializer_list<std::uint16_t> units) {
    std::string b(units.size() * 2, '\0');
    std::size_t at = 0;
    for (const std::uint16_t u : units) put16(b, (at++) * 2, u);
    return b;
}
// Grows the string with zeros to the next multiple of 4 and leaves it alone if it is already
// there: 30 becomes 32, 32 stays 32.
void pad4(std::string& b) {
    b.resize((b.size() + 3) & ~std::size_t{3}, '\0');
}

// The address in memory and the offset in the file differ on purpose, so a reader has to translate
// through the section table: address 0x1058 lies at file offset 0x258.
constexpr std::uint32_t kSectionRva = 0x1000;
constexpr std::size_t kSectionOffset = 0x200;

// A 64-bit image whose only section holds `resource`, all of it named by the resource entry.
std::string image_with(const std::string& resource) {
    std::string b(kSectionOffset, '\0');
    b[0] = 'M', b[1] = 'Z';
    // The PE signature is placed at 0x40, so the file header starts at 0x44 and the optional
    // header at 0x40 + 24 = 0x58.
    put32(b, 0x3C, 0x40);
    b.replace(0x40, 4, std::string("PE\0\0", 4));
    put16(b, 0x44, 0x8664);  // machine
    put16(b, 0x46, 1);       // sections
    put16(b, 0x54, 240);     // optional header size
    const std::size_t opt = 0x58;
    // 0x20B marks the 64-bit layout, in which the directory count lies at 108 and the directories
    // start at 112.
    put16(b, opt, 0x20B);
    put32(b, opt + 108, 16);  // data directories
    // Each data directory takes 8 bytes and the resource one has index 2, hence the 16: first its
    // address, then its size.
    put32(b, opt + 112 + 16, kSectionRva);
    put32(b, opt + 112 + 20, static_cast<std::uint32_t>(resource.size()));
    // The section table follows the optional header at 0x58 + 240 = 0x148. Its single 40-byte
    // entry ends at 0x170, inside the 0x200 bytes reserved for headers.
    const std::size_t section = opt + 240;
    b.replace(section, 5, ".rsrc");
    put32(b, section + 8, static_cast<std::uint32_t>(resource.size()));
    put32(b, section + 12, kSectionRva);
    put32(b, section + 16, static_cast<std::uint32_t>(resource.size()));
    put32(b, section + 20, kSectionOffset);
    return b + resource;
}

// A resource directory with the given (id, data) entries.
std::string directory(std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> entries) {
    // A 16-byte header, then 8 bytes for each entry. The count goes to offset 14, the field for
    // entries identified by number; the one for named entries at 12 stays 0.
    std::string b(16 + entries.size() * 8, '\0');
    put16(b, 14, static_cast<std::uint32_t>(entries.size()));
    std::size_t at = 16;
    for (const auto& [id, data] : entries) put32(b, at, id), put32(b, at + 4, data), at += 8;
    return b;
}

// The high bit of an entry's data marks a subdirectory; the other bits are an offset from the
// start of the resource.
constexpr std::uint32_t kSub = 0x80000000;

// Type 16 → name 1 → language 0x409 → `version`, which follows the tree.
std::string version_tree(const std::string& version, std::uint32_t extra_size = 0) {
    // A directory with one entry is 24 bytes long, so the three lie at 0, 24 and 48. The data
    // entry follows at 72 and takes 16 bytes, which puts the version data at 88.
    std::string tree = directory({{16, kSub | 24}}) + directory({{1, kSub | 48}}) +
                       directory({{0x409, 72}}) + std::string(16, '\0');
    // The data entry holds an image address, unlike the directory entries, whose offsets count
    // from the start of the resource.
    put32(tree, 72, kSectionRva + 88);
    put32(tree, 76, static_cast<std::uint32_t>(version.size()) + extra_size);
    return tree + version;
}

// One version block; `length` replaces the computed length when given.
std::string block(std::string_view key, std::uint16_t type, std::string value,
                  std::uint16_t value_length, std::string children = "",
                  std::optional<std::uint16_t> length = nullopt) {
    // The six bytes reserve the three header fields, filled in at the end when the size is known.
    // For "ProductName" with "Korvel", header, key and NUL take 30 bytes, padded to 32; the
    // value's 14 bytes reach 46, padded to 48, and 48 is the length stored.
    std::string b(6, '\0');
    b += utf16(key) + std::string(2, '\0');
    pad4(b);
    b += value;
    pad4(b);
    b += children;
    put16(b, 0, length.value_or(static_cast<std::uint16_t>(b.size())));
    put16(b, 2, value_length);
    put16(b, 4, type);
    pad4(b);
    return b;
}
std::string text_block(std::string_view key, std::string_view text) {
    // For text the value length counts UTF-16 units including the NUL, so "5.0" gives 4; binary
    // blocks give it in bytes.
    return block(key, 1, utf16(text) + std::string(2, '\0'),
                 static_cast<std::uint16_t>(text.size() + 1));
}
std::string version_info(const std::string& strings, const std::string& extra_children = "") {
    // The table's key spells the translation pair in hex: language 0409, then code page 04B0. It
    // must match the pair in the Translation block, or the strings would belong to another
    // translation.
    const std::string table = block("040904B0", 1, "", 0, strings);
    // Extra children come before the string table, so a walk through the children meets a
    // malformed one ahead of the valid strings.
    return block(
        "VS_VERSION_INFO", 0, std::string(52, '\0'), 52,
        extra_children + block("StringFileInfo", 1, "", 0, table) +
            block("VarFileInfo", 1, "", 0, block("Translation", 0, u16s({0x409, 0x4B0}), 4)));
}
const std::string kStrings =
    text_block("ProductName", "Korvel") + text_block("ProductVersion", "5.0");

// The resource is a function, so its bytes are built when the test runs and not while the cases
// are being registered.
struct Crafted {
    const char* label;
    std::function<std::string()> resource;
    std::optional<std::string> name, version;
};
void PrintTo(const Crafted& c, std::ostream* out) {
    *out << c.label;
}

// ScratchTest already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would add a second Test base.
class CraftedTest : public ScratchTest, public ::testing::WithParamInterface<Crafted> {};

TEST_P(CraftedTest, Answers) {
    const ProductInfo info = read_bytes(image_with(GetParam().resource()));
    EXPECT_EQ(info.name, GetParam().name);
    EXPECT_EQ(info.version, GetParam().version);
}

// The directory cases loop back or run past the end, where a reader that follows offsets blindly
// would not stop or would leave the buffer. A child of length 0 would not advance the walk, and
// one of 0xFFF0 would leave its parent; both void the whole answer.
INSTANTIATE_TEST_SUITE_P(
    Resources, CraftedTest,
    ::testing::Values(
        Crafted{"Plain", [] { return version_tree(version_info(kStrings)); }, "Korvel", "5.0"},
        Crafted{"DirectoryCycle",
                [] {
                    return directory({{16, kSub | 0}});
                },
                nullopt, nullopt},
        Crafted{"LanguageBackToRoot",
                [] {
                    return directory({{16, kSub | 24}}) + directory({{1, kSub | 48}}) +
                           directory({{0x409, kSub | 0}});
                },
                nullopt, nullopt},
        Crafted{"EntriesPastTheTree",
                [] {
                    std::string root = directory({{16, kSub | 24}});
                    put16(root, 14, 0xFFFF);
                    return root;
                },
                nullopt, nullopt},
        Crafted{"DataPastTheSection", [] { return version_tree(version_info(kStrings), 4); },
                nullopt, nullopt},
        Crafted{"ZeroLengthChild",
                [] { return version_tree(version_info(kStrings, std::string(8, '\0'))); }, nullopt,
                nullopt},
        Crafted{
            "ChildLongerThanParent",
            [] { return version_tree(version_info(kStrings, block("Pad", 0, "", 0, "", 0xFFF0))); },
            nullopt, nullopt},
        Crafted{"KeyWithoutNul",
                [] {
                    std::string image = version_info(kStrings);
                    // A length of 10 leaves 4 bytes after the 6-byte header, just the units "VS",
                    // so the key has no terminator inside its block.
                    put16(image, 0, 10);
                    return version_tree(image);
                },
                nullopt, nullopt},
        Crafted{"ValueLengthPastItsBlock",
                [] {
                    std::string name = text_block("ProductName", "Korvel");
                    // Only the value length is wrong here, the block's own length still holds, so
                    // the text is expected up to its NUL.
                    put16(name, 2, 0xFFFF);
                    return version_tree(version_info(name));
                },
                "Korvel", nullopt},
        Crafted{
            "TextWithoutNul",
            [] { return version_tree(version_info(block("ProductVersion", 1, utf16("5.1"), 3))); },
            nullopt, "5.1"},
        Crafted{"EmptyText",
                [] { return version_tree(version_info(block("ProductName", 1, "", 0))); }, "",
                nullopt},
        Crafted{"LoneSurrogate",
                [] {
                    // A surrogate without its partner becomes U+FFFD, the bytes EF BF BD, and the
                    // text around it survives.
                    return version_tree(
                        version_info(block("ProductName", 1, u16s({'K', 0xD800, 'V', 0}), 4)));
                },
                "K\xEF\xBF\xBDV", nullopt},
        Crafted{"SurrogatePair",
                [] {
                    // The pair D83D DE80 joins to 0x10000 + 0x3D * 0x400 + 0x280 = U+1F680, four
                    // bytes in UTF-8.
                    return version_tree(
                        version_info(block("ProductName", 1, u16s({0xD83D, 0xDE80, 0}), 3)));
                },
                "\xF0\x9F\x9A\x80", nullopt}),
    [](const auto& row) { return std::string(row.param.label); });

}  // namespace
}  // namespace nex
