// The decoders on any bytes, and windows-1252 both ways: what one decoder gives is valid UTF-8,
// agrees with the other readings of the same bytes, and encodes back to the bytes it came from.
#include <cstdlib>
#include <string_view>

#include "utils/encoding.h"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using nex::TextEncoding;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    for (auto encoding : {TextEncoding::Utf8, TextEncoding::Utf16Le, TextEncoding::Utf16Be,
                          TextEncoding::Windows1252}) {
        check(!nex::first_invalid_utf8(nex::decode(bytes, encoding).text));
    }

    const nex::Decoded utf8 = nex::decode(bytes, TextEncoding::Utf8);
    const bool valid = !nex::first_invalid_utf8(bytes);
    check(utf8.malformed == !valid);
    if (valid) check(utf8.text == bytes);
    check(nex::decode_utf8_lossy(bytes) == utf8.text);

    // Every byte has its character in windows-1252, and that character its byte.
    const std::string text = nex::decode(bytes, TextEncoding::Windows1252).text;
    const auto encoded = nex::encode_windows1252(text);
    check(encoded && *encoded == bytes);

    // A text that encodes decodes back to itself.
    if (const auto back = nex::encode_windows1252(bytes)) {
        check(nex::decode(*back, TextEncoding::Windows1252).text == bytes);
    }

    if (const auto bom = nex::detect_bom(bytes)) check(bom->length <= size);
    return 0;
}
