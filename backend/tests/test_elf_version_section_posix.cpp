// Host programs carry their version information block in a section of their own; the reader
// answers it as it answers a Windows image's version resource.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/temp_dir.h"
#include "utils/pe.h"

namespace nex {
namespace {

namespace fs = std::filesystem;
using std::nullopt;

// The stamped program has the version section and the other has none, which must give an empty
// answer rather than an error.
const fs::path kStamped = fs::path(NEX_ELF_FIXTURES) / "stamped";
const fs::path kUnstamped = NEX_STAND_IN;

std::string bytes_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Reads a little-endian number, starting from its highest byte: the bytes 40 00 (hex) give 0, then
// 0x40, so 64. The cast stops bytes above 0x7F from being sign-extended. The caller must keep at +
// size within the string.
std::uint64_t field(const std::string& b, std::size_t at, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = size; i-- > 0;) value = value << 8 | static_cast<unsigned char>(b[at + i]);
    return value;
}

// The reverse of field: the lowest byte goes first, and bits that do not fit in size bytes are
// dropped.
void put(std::string& b, std::size_t at, std::size_t size, std::uint64_t value) {
    for (std::size_t i = 0; i < size; ++i) b[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

TEST(ElfProductInfo, AStampedProgramAnswersItsNameAndVersion) {
    // The name is answered as UTF-8, where the bytes C3 A9 are the single letter é.
    EXPECT_EQ(read_product_info(kStamped.string()), (ProductInfo{"Korvel D\xC3\xA9mo", "4.2.1"}));
    EXPECT_EQ(read_product_info(kUnstamped.string()), ProductInfo{});
}

class ElfFileTest : public ::testing::Test {
protected:
    ProductInfo read_bytes(const std::string& bytes) {
        return read_product_info(dir_.write("program", bytes));
    }
    const std::string bytes_ = bytes_of(kStamped);
    testing::TempDir dir_;
};

TEST_F(ElfFileTest, ACutProgramAnswersNothing) {
    ASSERT_GT(bytes_.size(), 4096u);
    const std::uint64_t table = field(bytes_, 0x28, 8);
    // The cuts fall on the edges: an empty file, 63 and 64 bytes around the end of the file
    // header, one byte into the section table, and one byte short of the whole.
    for (const std::size_t length :
         {std::size_t{0}, std::size_t{4}, std::size_t{63}, std::size_t{64}, bytes_.size() / 2,
          static_cast<std::size_t>(table) + 1, bytes_.size() - 1}) {
        EXPECT_EQ(read_bytes(bytes_.substr(0, length)), ProductInfo{}) << "cut at " << length;
    }
}

TEST_F(ElfFileTest, HeadersItCannotTrustAnswerNothing) {
    const std::uint64_t count = field(bytes_, 0x3C, 2);
    // The overflowing offset is 2^64 - 9: adding even one 64-byte header wraps round to 55, which
    // would pass a plain comparison with the file size. Section indexes run from 0 to count - 1,
    // so count is the first one out of range.
    const struct {
        const char* label;
        std::size_t at, size;
        std::uint64_t value;
    } cases[] = {
        {"32-bit class", 4, 1, 1},
        {"big-endian data", 5, 1, 2},
        {"section table past the end", 0x28, 8, bytes_.size()},
        {"section table offset overflowing", 0x28, 8, ~std::uint64_t{0} - 8},
        {"32-bit section header size", 0x3A, 2, 40},
        {"names section out of range", 0x3E, 2, count},
        {"no sections", 0x3C, 2, 0},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case keeps one field wrong at a time.
        std::string broken = bytes_;
        put(broken, c.at, c.size, c.value);
        EXPECT_EQ(read_bytes(broken), ProductInfo{}) << c.label;
    }
}

// The section's own header, found as the reader does not: by its bytes in the file.
std::size_t version_section_header(const std::string& b) {
    const std::uint64_t table = field(b, 0x28, 8), count = field(b, 0x3C, 2);
    // Takes the index of the names section, steps to its 64-byte header and reads its data offset
    // at 24.
    const std::uint64_t names = field(b, table + field(b, 0x3E, 2) * 64 + 24, 8);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t header = table + i * 64;
        // Compares 13 bytes, the 12 of the name and its closing zero, so a longer name does not
        // match. The length is given because the string would otherwise end at that zero.
        if (b.compare(names + field(b, header, 4), 13, std::string(".nex_version\0", 13)) == 0)
            return header;
    }
    return 0;
}

TEST_F(ElfFileTest, TheSectionsOwnBoundsAreChecked) {
    const std::size_t header = version_section_header(bytes_);
    ASSERT_NE(header, 0u);
    // Positions are relative to the section's own header, unlike the file positions in the
    // previous test.
    const struct {
        const char* label;
        std::size_t at, size;
        std::uint64_t value;
    } cases[] = {
        {"data past the end", 24, 8, bytes_.size()}, {"size past the end", 32, 8, bytes_.size()},
        {"no bytes in the file", 4, 4, 8},           {"name past the names", 0, 4, 0xFFFFFFFF},
        {"version block cut short", 32, 8, 40},
    };
    for (const auto& c : cases) {
        std::string broken = bytes_;
        put(broken, header + c.at, c.size, c.value);
        EXPECT_EQ(read_bytes(broken), ProductInfo{}) << c.label;
    }
    // However long the file, a section that runs past its end is refused, though the version
    // block at its start would fit in what is there.
    std::string padded = bytes_ + std::string(1 << 17, '\0');
    // Makes the section end one byte past the file: with a size of 1000 and an offset of 900 this
    // writes 101, and 900 + 101 is 1001.
    put(padded, header + 32, 8, padded.size() - field(bytes_, header + 24, 8) + 1);
    EXPECT_EQ(read_bytes(padded), ProductInfo{});
    // A longer name that begins with the section's name is another section.
    std::string renamed = bytes_;
    const std::uint64_t table = field(bytes_, 0x28, 8);
    const std::uint64_t names = field(bytes_, table + field(bytes_, 0x3E, 2) * 64 + 24, 8);
    // Position 12 is the zero that closes the name; overwriting it makes the name run on.
    renamed[names + field(bytes_, header, 4) + 12] = 'x';
    EXPECT_EQ(read_bytes(renamed), ProductInfo{});
}

TEST_F(ElfFileTest, AnyFlippedHeaderByteIsReadSafely) {
    const std::size_t table = field(bytes_, 0x28, 8), count = field(bytes_, 0x3C, 2);
    const fs::path path = dir_.write("flipped", bytes_);
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    const auto flip_each = [&](std::size_t begin, std::size_t end) {
        for (std::size_t at = begin; at < end; ++at) {
            // The mask is not zero, so the byte always changes.
            file.seekp(static_cast<std::streamoff>(at)).put(static_cast<char>(bytes_[at] ^ 0xA5));
            // The reader opens the file by its path and would miss a byte still held in this
            // stream's buffer.
            file.flush();
            read_product_info(path.string());  // must return; any answer is acceptable
            file.seekp(static_cast<std::streamoff>(at)).put(bytes_[at]);
        }
    };
    flip_each(0, 64);
    flip_each(table, table + count * 64);
    // A failed write leaves the stream in error, so this also shows that the flipped bytes did
    // reach the file.
    ASSERT_TRUE(file.flush());
}

}  // namespace
}  // namespace nex
