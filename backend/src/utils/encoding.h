// Text encodings of the files the launcher reads and writes: UTF-8, UTF-16LE, UTF-16BE and
// windows-1252, decoded exactly as the WHATWG Encoding Standard does (replacement mode), and the
// byte-order marks that choose among them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace nex {

enum class TextEncoding { Utf8, Utf16Le, Utf16Be, Windows1252 };

/// The encoding's WHATWG name: "UTF-8", "UTF-16LE", "UTF-16BE", "windows-1252".
std::string_view encoding_name(TextEncoding encoding);

/// A decoded text (UTF-8) and whether a malformed sequence was replaced by U+FFFD on the way.
struct Decoded {
    std::string text;
    bool malformed = false;
};

/// Decodes `bytes` as `encoding`. A byte-order mark is not removed here (see detect_bom): it
/// decodes as U+FEFF. Each malformed sequence becomes U+FFFD, as many as the WHATWG decoder
/// emits (for UTF-8, one per maximal invalid subpart; for UTF-16, one per lone surrogate and one
/// for an odd trailing byte). windows-1252 decodes every byte.
Decoded decode(std::string_view bytes, TextEncoding encoding);

/// UTF-8 of `bytes` with every malformed sequence replaced by U+FFFD.
std::string decode_utf8_lossy(std::string_view bytes);

/// The byte index where the first malformed UTF-8 sequence of `bytes` begins; absent when all of
/// `bytes` is UTF-8.
std::optional<std::size_t> first_invalid_utf8(std::string_view bytes);

/// windows-1252 bytes of the UTF-8 text `text`; absent when a character has no windows-1252 byte
/// (or `text` is not valid UTF-8).
std::optional<std::string> encode_windows1252(std::string_view text);

/// A byte-order mark at the start of a file: the encoding it names and its length in bytes.
struct Bom {
    TextEncoding encoding;
    std::size_t length;
};

/// The mark that `bytes` begins with, tested in order EF BB BF (UTF-8), FF FE (UTF-16LE),
/// FE FF (UTF-16BE); absent when there is none.
std::optional<Bom> detect_bom(std::string_view bytes);

}  // namespace nex
