// Decodes byte strings for the comparison with Node's TextDecoder (encoding_vs_textdecoder.mjs).
// Reads lines "<encoding> <hex bytes>" and writes for each "<hex of the UTF-8 text> <0|1>", the
// second field telling whether a malformed sequence was met.
#include <iostream>
#include <map>
#include <string>

#include "utils/encoding.h"

namespace {

std::string from_hex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

std::string to_hex(const std::string& bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        hex.push_back(kHex[byte >> 4]);
        hex.push_back(kHex[byte & 0x0F]);
    }
    return hex;
}

}  // namespace

int main() {
    const std::map<std::string, nex::TextEncoding> encodings = {
        {"utf-8", nex::TextEncoding::Utf8},
        {"utf-16le", nex::TextEncoding::Utf16Le},
        {"utf-16be", nex::TextEncoding::Utf16Be},
        {"windows-1252", nex::TextEncoding::Windows1252},
    };
    std::string line;
    while (std::getline(std::cin, line)) {
        const auto blank = line.find(' ');
        const auto encoding = encodings.find(line.substr(0, blank));
        if (encoding == encodings.end()) {
            std::cerr << "unknown encoding in: " << line << '\n';
            return 2;
        }
        const std::string hex = blank == std::string::npos ? "" : line.substr(blank + 1);
        const nex::Decoded decoded = nex::decode(from_hex(hex), encoding->second);
        std::cout << to_hex(decoded.text) << ' ' << (decoded.malformed ? 1 : 0) << '\n';
    }
    return 0;
}
