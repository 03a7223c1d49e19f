/*
 * Turns bytes in four encodings into UTF-8 text, turns text back into windows-1252, and finds a
 * leading mark or the first malformed sequence. One UTF-8 walker serves both decoding and
 * windows-1252 encoding; its callbacks decide what becomes of ASCII runs and of other code points.
 * The decoders write non-ASCII code points through one UTF-8 writer and raise a flag when they
 * substitute U+FFFD, which separates damaged input from text that really contains that character.
 * The search for malformed input keeps its own copy of the walker's byte bounds, so the two must
 * change together.
 */
#include "utils/encoding.h"

#include <array>

namespace nex {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The WHATWG windows-1252 index for the bytes 0x80 to 0x9F; every other byte is its own code
// point. The five bytes that Windows leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1
// controls of the same value.
constexpr std::array<char32_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Does not check `cp`: callers pass neither surrogates nor values above 0x10FFFF. U+20AC, for
// example, takes the three-byte branch and becomes E2 82 AC.
void append_code_point(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// The WHATWG UTF-8 decoder. Runs of ASCII go to `on_ascii` whole (the common case, copied without
// per-byte work); every other code point, U+FFFD for each malformed sequence, to `on_code_point`.
// Answers whether a malformed sequence was met.
template <typename OnAscii, typename OnCodePoint>
bool walk_utf8(std::string_view bytes, OnAscii&& on_ascii, OnCodePoint&& on_code_point) {
    bool malformed = false;
    char32_t cp = 0;
    int needed = 0;
    int seen = 0;
    // The range allowed for the next continuation byte. Only the leads E0, ED, F0 and F4 narrow
    // it, and only for the byte right after them.
    unsigned lower = 0x80;
    unsigned upper = 0xBF;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (needed == 0) {
            if (byte < 0x80) {
                const std::size_t start = i;
                while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
                on_ascii(bytes.substr(start, i - start));
                continue;
            }
            ++i;
            // C0 and C1 are left out because they could only start overlong forms of ASCII; they
            // fall to the malformed branch, as do stray continuation bytes.
            if (byte >= 0xC2 && byte <= 0xDF) {
                needed = 1;
                cp = byte & 0x1F;
            } else if (byte >= 0xE0 && byte <= 0xEF) {
                // After E0, a second byte below A0 would be an overlong form of a value under
                // 0x800; after ED, one above 9F would encode a surrogate.
                if (byte == 0xE0) lower = 0xA0;
                if (byte == 0xED) upper = 0x9F;
                needed = 2;
                cp = byte & 0x0F;
            } else if (byte >= 0xF0 && byte <= 0xF4) {
                // After F0, a second byte below 90 would be an overlong form of a value under
                // 0x10000; after F4, one above 8F would pass 0x10FFFF.
                if (byte == 0xF0) lower = 0x90;
                if (byte == 0xF4) upper = 0x8F;
                needed = 3;
                cp = byte & 0x07;
            } else {
                malformed = true;
                on_code_point(kReplacement);
            }
            continue;
        }
        // For E2 82 41, the 41 fails here: the two bytes before it yield a single U+FFFD, and the
        // next turn of the loop reads 41 as the letter A.
        if (byte < lower || byte > upper) {
            // The sequence ends before this byte, which starts afresh (it is not consumed).
            cp = 0;
            needed = seen = 0;
            lower = 0x80;
            upper = 0xBF;
            malformed = true;
            on_code_point(kReplacement);
            continue;
        }
        ++i;
        // The narrowed range has done its work after one byte; later continuation bytes use the
        // full 80 to BF.
        lower = 0x80;
        upper = 0xBF;
        cp = (cp << 6) | (byte & 0x3F);
        if (++seen == needed) {
            on_code_point(cp);
            cp = 0;
            needed = seen = 0;
        }
    }
    // Input that stops inside a sequence yields one U+FFFD, however many of its bytes had arrived.
    if (needed != 0) {
        malformed = true;
        on_code_point(kReplacement);
    }
    return malformed;
}

Decoded decode_utf8(std::string_view bytes) {
    Decoded result;
    // Only a starting size: a malformed byte can grow into the three bytes of U+FFFD.
    result.text.reserve(bytes.size());
    result.malformed = walk_utf8(
        bytes, [&](std::string_view run) { result.text.append(run); },
        [&](char32_t cp) { append_code_point(result.text, cp); });
    return result;
}

// The WHATWG shared UTF-16 decoder.
Decoded decode_utf16(std::string_view bytes, bool little_endian) {
    Decoded result;
    result.text.reserve(bytes.size());
    auto replace = [&] {
        result.malformed = true;
        append_code_point(result.text, kReplacement);
    };
    std::optional<char16_t> lead_surrogate;
    // Stops before an odd last byte, which is dealt with after the loop.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        const auto unit =
            static_cast<char16_t>(little_endian ? first | (second << 8) : (first << 8) | second);
        if (lead_surrogate) {
            const char16_t lead = *lead_surrogate;
            lead_surrogate.reset();
            if (unit >= 0xDC00 && unit <= 0xDFFF) {
                // D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200, which is U+1F600.
                append_code_point(result.text, 0x10000 + ((lead - 0xD800) << 10) + (unit - 0xDC00));
                continue;
            }
            replace();  // the lone lead; this unit is read afresh below
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            lead_surrogate = unit;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            replace();
        } else {
            append_code_point(result.text, unit);
        }
    }
    // A pending lead surrogate and an odd last byte together still make one U+FFFD.
    if (lead_surrogate || bytes.size() % 2 != 0) replace();
    return result;
}

Decoded decode_windows1252(std::string_view bytes) {
    Decoded result;
    result.text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            result.text.push_back(c);
        } else {
            append_code_point(result.text, byte < 0xA0 ? kWindows1252High[byte - 0x80] : byte);
        }
    }
    return result;
}

// The inverse of the table above. U+20AC is found at index 0 and gives 0x80, whereas U+0080 is not
// in the table and has no byte.
std::optional<unsigned char> windows1252_byte(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
    for (std::size_t i = 0; i < kWindows1252High.size(); ++i) {
        if (kWindows1252High[i] == cp) return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

}  // namespace

std::string_view encoding_name(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf8:
            return "UTF-8";
        case TextEncoding::Utf16Le:
            return "UTF-16LE";
        case TextEncoding::Utf16Be:
            return "UTF-16BE";
        case TextEncoding::Windows1252:
            return "windows-1252";
    }
    // Reached only by a value that is none of the enumerators.
    return {};
}

Decoded decode(std::string_view bytes, TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf8:
            return decode_utf8(bytes);
        case TextEncoding::Utf16Le:
            return decode_utf16(bytes, true);
        case TextEncoding::Utf16Be:
            return decode_utf16(bytes, false);
        case TextEncoding::Windows1252:
            return decode_windows1252(bytes);
    }
    return {};
}

// Steps from lead byte to lead byte and reports the lead of the broken sequence, not the byte that
// broke it: for 61 62 C3 28 the answer is 2.
std::optional<std::size_t> first_invalid_utf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The bounds of the second byte after each lead, as the decoder above reads them.
        std::size_t length = 0;
        unsigned lower = 0x80;
        unsigned upper = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) lower = 0xA0;
            if (lead == 0xED) upper = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) lower = 0x90;
            if (lead == 0xF4) upper = 0x8F;
        } else {
            return i;
        }
        // A sequence cut short by the end of input is reported at its lead. This test also keeps
        // the reads below within `bytes`.
        if (bytes.size() - i < length) return i;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            // Only the second byte is held to the lead's narrowed bounds.
            if (next < (k == 1 ? lower : 0x80) || next > (k == 1 ? upper : 0xBF)) return i;
        }
        i += length;
    }
    return std::nullopt;
}

std::string decode_utf8_lossy(std::string_view bytes) {
    return decode_utf8(bytes).text;
}

std::optional<std::string> encode_windows1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool unmappable = false;
    // ASCII runs are copied as they are, since those bytes are the same in both encodings. The
    // walk goes on to the end even after a failure, and the partial output is then dropped.
    const bool malformed = walk_utf8(
        text, [&](std::string_view run) { out.append(run); },
        [&](char32_t cp) {
            const auto byte = windows1252_byte(cp);
            if (byte) {
                out.push_back(static_cast<char>(*byte));
            } else {
                // A genuine U+FFFD in valid text also ends here, as windows-1252 has no byte for
                // it.
                unmappable = true;
            }
        });
    if (malformed || unmappable) return std::nullopt;
    return out;
}

std::optional<Bom> detect_bom(std::string_view bytes) {
    // The three marks differ in their first byte, so at most one can match. The length is tested
    // first, so input holding only EF BB has no mark.
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        return Bom{TextEncoding::Utf8, 3};
    }
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE") return Bom{TextEncoding::Utf16Le, 2};
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFE\xFF") return Bom{TextEncoding::Utf16Be, 2};
    return std::nullopt;
}

}  // namespace nex
