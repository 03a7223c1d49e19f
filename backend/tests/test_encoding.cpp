/*
 * Checks the text encoding helpers against tables of byte strings. Decoding rows compare both the
 * resulting text and the malformed flag, while encoding rows go the other way, from UTF-8 to
 * Windows-1252 bytes or to no value at all. A round trip over the 256 byte values ties the two
 * directions together, and the last table covers the marks that can open a text. Non-ASCII
 * characters are written as byte escapes, so the expectations do not depend on how the source file
 * itself is encoded.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "utils/encoding.h"

namespace nex {
namespace {

using namespace std::string_literals;

// U+FFFD, the replacement character, as its three UTF-8 bytes. Rows repeat it once per expected
// replacement, so the number of replacements is checked as well.
const std::string kFffd = "\xEF\xBF\xBD";

// Rows with zero bytes in their input use the `s` suffix. A plain literal converted to std::string
// stops at the first zero, so "A\0B\0" would shrink to the single byte "A".
struct DecodeCase {
    // Becomes the last part of the test's name, so it must be unique in its table and made of
    // letters, digits or underscores.
    const char* name;
    TextEncoding encoding;
    std::string bytes;
    std::string text;
    bool malformed;
};

class Decode : public ::testing::TestWithParam<DecodeCase> {};

// The flag is checked apart from the text because a U+FFFD in the result could also come from
// well-formed input, so the text alone cannot tell.
TEST_P(Decode, GivesTheWhatwgTextAndTellsWhetherBytesWereMalformed) {
    const auto& c = GetParam();
    const Decoded decoded = decode(c.bytes, c.encoding);
    EXPECT_EQ(decoded.text, c.text);
    EXPECT_EQ(decoded.malformed, c.malformed);
}

// Literals are split where a letter that is also a hex digit follows an escape: "\xBF" and "A"
// joined would read as one oversized escape. The pair rows work out as follows: units D83D and
// DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which is F0 9F 98 80 in UTF-8. ED A0 80
// yields three replacements, not one, because A0 may not follow ED and so no byte joins another.
INSTANTIATE_TEST_SUITE_P(
    Encodings, Decode,
    ::testing::Values(
        DecodeCase{"Utf8Empty", TextEncoding::Utf8, "", "", false},
        DecodeCase{"Utf8Accent", TextEncoding::Utf8, "caf\xC3\xA9", "caf\xC3\xA9", false},
        DecodeCase{"Utf8Astral", TextEncoding::Utf8, "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", false},
        DecodeCase{"Utf8MarkIsKept", TextEncoding::Utf8,
                   "\xEF\xBB\xBF"
                   "A",
                   "\xEF\xBB\xBF"
                   "A",
                   false},
        DecodeCase{"Utf8Latin1Byte", TextEncoding::Utf8, "caf\xE9", "caf" + kFffd, true},
        // One U+FFFD per maximal subpart: a truncated sequence is one, bytes that can never
        // start or continue one are one each.
        DecodeCase{"Utf8TruncatedFourBytes", TextEncoding::Utf8,
                   "\xF0\x90\x80"
                   "A",
                   kFffd + "A", true},
        DecodeCase{"Utf8TruncatedAtEnd", TextEncoding::Utf8, "A\xE2\x82", "A" + kFffd, true},
        DecodeCase{"Utf8Surrogate", TextEncoding::Utf8, "\xED\xA0\x80", kFffd + kFffd + kFffd,
                   true},
        DecodeCase{"Utf8Overlong", TextEncoding::Utf8, "\xC0\xAF", kFffd + kFffd, true},
        DecodeCase{"Utf8OverlongThree", TextEncoding::Utf8, "\xE0\x80\xAF", kFffd + kFffd + kFffd,
                   true},
        DecodeCase{"Utf8AboveUnicode", TextEncoding::Utf8, "\xF4\x90\x80\x80",
                   kFffd + kFffd + kFffd + kFffd, true},
        DecodeCase{"Utf8LeadThenAscii", TextEncoding::Utf8,
                   "\xC3"
                   "A",
                   kFffd + "A", true},
        DecodeCase{"Utf16LeLetters", TextEncoding::Utf16Le, "A\0B\0"s, "AB", false},
        DecodeCase{"Utf16LePair", TextEncoding::Utf16Le, "\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80",
                   false},
        DecodeCase{"Utf16LeOddByte", TextEncoding::Utf16Le, "A\0B"s, "A" + kFffd, true},
        // A pending lead surrogate and an odd last byte make a single U+FFFD.
        DecodeCase{"Utf16LeLeadThenOddByte", TextEncoding::Utf16Le, "\x00\xD8\x41"s, kFffd, true},
        DecodeCase{"Utf16LeLoneLead", TextEncoding::Utf16Le,
                   "\x00\xD8"
                   "A\0"s,
                   kFffd + "A", true},
        DecodeCase{"Utf16LeTwoLeads", TextEncoding::Utf16Le, "\x00\xD8\x00\xD8\x00\xDC"s,
                   kFffd + "\xF0\x90\x80\x80", true},
        DecodeCase{"Utf16LeLoneTrail", TextEncoding::Utf16Le, "\x00\xDC"s, kFffd, true},
        DecodeCase{"Utf16BeLetter", TextEncoding::Utf16Be, "\0A"s, "A", false},
        DecodeCase{"Utf16BePair", TextEncoding::Utf16Be, "\xD8\x3D\xDE\x00"s, "\xF0\x9F\x98\x80",
                   false},
        DecodeCase{"Utf16BeTrailThenOddByte", TextEncoding::Utf16Be, "\xDC\x00\x00"s, kFffd + kFffd,
                   true},
        DecodeCase{"Windows1252Euro", TextEncoding::Windows1252, "\x80", "\xE2\x82\xAC", false},
        DecodeCase{"Windows1252Undefined", TextEncoding::Windows1252, "\x81\x8D\x8F\x90\x9D",
                   "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D", false},
        DecodeCase{"Windows1252Quotes", TextEncoding::Windows1252, "\x92\x9F",
                   "\xE2\x80\x99\xC5\xB8", false},
        DecodeCase{"Windows1252Latin1", TextEncoding::Windows1252, "\xE9\xFF", "\xC3\xA9\xC3\xBF",
                   false}),
    [](const auto& row) { return std::string(row.param.name); });

// FF can never start a sequence and gives one U+FFFD; E2 82 is a three-byte sequence cut short and
// also gives one, at the very end of the input.
TEST(DecodeUtf8Lossy, ReplacesMalformedSequences) {
    EXPECT_EQ(decode_utf8_lossy("a\xFF"
                                "b\xE2\x82"),
              "a" + kFffd + "b" + kFffd);
    EXPECT_EQ(decode_utf8_lossy("Z: OK"), "Z: OK");
}

struct EncodeCase {
    const char* name;
    std::string text;
    // No value when the text cannot be encoded as a whole.
    std::optional<std::string> bytes;
};

class EncodeWindows1252 : public ::testing::TestWithParam<EncodeCase> {};

// One character without a byte fails the entire text, even after characters that could be encoded:
// nothing is dropped, replaced or returned in part.
TEST_P(EncodeWindows1252, GivesOneByteACharacterOrFails) {
    EXPECT_EQ(encode_windows1252(GetParam().text), GetParam().bytes);
}

// The euro sign shrinks from three UTF-8 bytes to the byte 80. U+0081 does have a byte, because
// decoding maps the undefined byte 81 to that very control character.
INSTANTIATE_TEST_SUITE_P(Characters, EncodeWindows1252,
                         ::testing::Values(EncodeCase{"Ascii", "name;x;y\r\n", "name;x;y\r\n"},
                                           EncodeCase{"Euro", "\xE2\x82\xAC", "\x80"},
                                           EncodeCase{"Accents", "\xC3\xA9t\xC3\xA9", "\xE9t\xE9"},
                                           EncodeCase{"UndefinedByteControl", "\xC2\x81", "\x81"},
                                           EncodeCase{"CheckMark", "ok \xE2\x9C\x93", std::nullopt},
                                           // U+0080 has no byte: 0x80 is the euro sign.
                                           EncodeCase{"ControlWithoutByte", "\xC2\x80",
                                                      std::nullopt},
                                           EncodeCase{"NotUtf8", "a\xFF", std::nullopt}),
                         [](const auto& row) { return std::string(row.param.name); });

// Holds only if decoding gives each byte a character of its own, the zero byte and the five
// undefined ones included. Two bytes sharing a character could not both come back.
TEST(EncodeWindows1252, RoundTripsEveryByte) {
    std::string bytes;
    // The counter is an int because an eight-bit type could never reach 256 and the loop would not
    // end.
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
    EXPECT_EQ(encode_windows1252(decode(bytes, TextEncoding::Windows1252).text), bytes);
}

struct BomCase {
    const char* name;
    std::string bytes;
    std::optional<TextEncoding> encoding;
    // Number of bytes the mark takes up; not compared in rows that expect no mark.
    std::size_t length;
};

class DetectBom : public ::testing::TestWithParam<BomCase> {};

TEST_P(DetectBom, RecognisesTheThreeMarks) {
    const auto& c = GetParam();
    const auto bom = detect_bom(c.bytes);
    // Stops the test on a mismatch, so that inside the branch below the expected encoding is known
    // to hold a value.
    ASSERT_EQ(bom.has_value(), c.encoding.has_value());
    if (bom) {
        EXPECT_EQ(bom->encoding, *c.encoding);
        EXPECT_EQ(bom->length, c.length);
    }
}

// FF FE 00 00 could also be read as a UTF-32 mark. It must count as UTF-16 little endian with a
// length of 2, which leaves the two zero bytes as text.
INSTANTIATE_TEST_SUITE_P(Marks, DetectBom,
                         ::testing::Values(BomCase{"Utf8", "\xEF\xBB\xBF", TextEncoding::Utf8, 3},
                                           BomCase{"Utf8Incomplete", "\xEF\xBB", std::nullopt, 0},
                                           BomCase{"Utf16Le", "\xFF\xFE", TextEncoding::Utf16Le, 2},
                                           BomCase{"Utf16LeNotUtf32", "\xFF\xFE\0\0"s,
                                                   TextEncoding::Utf16Le, 2},
                                           BomCase{"Utf16Be",
                                                   "\xFE\xFF"
                                                   "x",
                                                   TextEncoding::Utf16Be, 2},
                                           BomCase{"OneByte", "\xFF", std::nullopt, 0},
                                           BomCase{"Empty", "", std::nullopt, 0},
                                           BomCase{"Text", "ab", std::nullopt, 0}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace nex
