// The window icon's picture out of an ICO file.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "shell/icon.h"

namespace nex::shell {
namespace {

// Builds small ICO files byte by byte and checks what ico_picture takes out of them for a wanted
// size. put writes numbers low byte first, so 256 in two bytes becomes 00 01, and ico uses it for
// the header and directory before appending the pictures. A PNG entry comes back bare, a bitmap
// entry as a file of its own, and an absent or damaged one as nothing.
void put(std::string& out, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

struct Picture {
    int size;
    std::string data;
};

/// An ICO file holding `pictures` in order, each entry pointing at its data.
std::string ico(const std::vector<Picture>& pictures) {
    std::string out;
    put(out, 0, 2);
    put(out, 1, 2);
    put(out, static_cast<std::uint32_t>(pictures.size()), 2);
    // Data starts after the 6-byte header and one 16-byte entry per picture: at 54 for three
    // pictures.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(pictures.size());
    for (const Picture& picture : pictures) {
        // One byte holds at most 255, so the format writes a side of 256 as 0.
        put(out, picture.size == 256 ? 0 : picture.size, 1);
        put(out, picture.size == 256 ? 0 : picture.size, 1);
        put(out, 0, 2);
        put(out, 1, 2);
        put(out, 32, 2);
        put(out, static_cast<std::uint32_t>(picture.data.size()), 4);
        put(out, offset, 4);
        offset += static_cast<std::uint32_t>(picture.data.size());
    }
    for (const Picture& picture : pictures) out += picture.data;
    return out;
}

const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "png-body";
// The explicit length keeps the zero bytes, at which a plain C string would end.
const std::string kDib = std::string("\x28\0\0\0", 4) + "dib-body";

TEST(ShellIcon, TakesThePngStreamOfTheWantedSize) {
    EXPECT_EQ(ico_picture(ico({{16, kDib}, {256, kPng}, {48, kDib}}), 256), kPng);
}

TEST(ShellIcon, WrapsABitmapEntryInAOnePictureFile) {
    const std::string file = ico({{48, "other"}, {256, kDib}});
    // The expected file has one entry, so its data offset is 22 where the source had 38: the entry
    // has to be rewritten, not copied.
    EXPECT_EQ(ico_picture(file, 256), ico({{256, kDib}}));
}

TEST(ShellIcon, NothingWhenAbsentOrDamaged) {
    std::string pointing_out = ico({{256, kPng}});
    // Byte 14 is the low byte of the entry's data size. The 16-byte picture starts at 22, so a
    // size of 100 would end at 122 in a file of 38 bytes.
    pointing_out[6 + 8] = 100;  // longer than the file
    const std::string cases[] = {
        ico({{16, kPng}, {48, kPng}}),
        pointing_out,
        ico({{256, kPng}}).substr(0, 12),  // directory cut short
        std::string("\0\0\2\0\1\0", 6),    // a cursor file, not an icon
        "",
    };
    for (const std::string& file : cases) EXPECT_EQ(ico_picture(file, 256), std::nullopt);
}

}  // namespace
}  // namespace nex::shell
