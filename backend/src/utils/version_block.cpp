/*
 * Reads two strings out of a version block, a tree of length-prefixed nodes. node_at decodes one
 * header and clamps its offsets to the limit it is given, and the child searches pass the parent's
 * end as that limit, so a child never reaches past its parent. read_version_block goes down from
 * the root twice: once for the translation pair, then for the string table whose key equals it.
 * Nodes carry offsets only; content is taken from the shared bytes on demand.
 */
#include "utils/version_block.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "utils/encoding.h"

namespace nex {
namespace {

// Rounds up to a multiple of four: 38 becomes 40, and 40 stays. Offsets count from the start of
// the whole block, so padding is measured from there, not from the parent.
std::size_t align4(std::size_t at) {
    return (at + 3) & ~std::size_t{3};
}

// One block of the version information, as absolute offsets into the resource bytes.
struct Node {
    std::size_t end;  // one past the block's last byte
    std::size_t key_begin, key_end;
    std::size_t value_begin, value_end;
    std::uint16_t value_length;  // as stored: characters for a text, bytes otherwise
    // Equals `end` when nothing follows the value, and a search for children then ends at once.
    std::size_t children_begin;
};

class VersionInfo {
public:
    explicit VersionInfo(View bytes) : bytes_(bytes) {}

    std::optional<Node> root() const {
        auto node = node_at(0, bytes_.size());
        if (!node || !key_is(*node, "VS_VERSION_INFO")) return std::nullopt;
        return node;
    }

    // The first child of `parent` whose key satisfies `match`.
    template <typename Match>
    std::optional<Node> child_where(const Node& parent, Match match) const {
        for (std::size_t at = parent.children_begin; at < parent.end;) {
            const auto node = node_at(at, parent.end);
            // A malformed child gives no length to step over, so its later siblings cannot be
            // found either.
            if (!node) break;
            if (match(*node)) return node;
            at = align4(node->end);  // a block is at least 8 bytes long: the walk moves on
        }
        return std::nullopt;
    }
    std::optional<Node> child(const Node& parent, std::string_view key) const {
        return child_where(parent, [&](const Node& n) { return key_is(n, key); });
    }

    bool key_is(const Node& node, std::string_view key) const {
        if ((node.key_end - node.key_begin) / 2 != key.size()) return false;
        for (std::size_t i = 0; i < key.size(); ++i) {
            // Each 16-bit unit is compared with one byte of `key`, so the match is exact in case.
            if (u16(bytes_, node.key_begin + i * 2) != static_cast<unsigned char>(key[i]))
                return false;
        }
        return true;
    }

    // The key read as eight hexadecimal digits (either case).
    std::optional<std::uint32_t> hex_key(const Node& node) const {
        // Eight UTF-16 units take 16 bytes, and eight hexadecimal digits just fill the 32-bit
        // result.
        if (node.key_end - node.key_begin != 16) return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t at = node.key_begin; at < node.key_end; at += 2) {
            const std::uint16_t c = u16(bytes_, at);
            std::uint32_t digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return std::nullopt;
            value = value << 4 | digit;
        }
        return value;
    }

    View value(const Node& node) const {
        return bytes_.subspan(node.value_begin, node.value_end - node.value_begin);
    }

    // A string's value, counted in characters whatever its type says, cut at its first NUL.
    std::string text(const Node& node) const {
        // value() would stop halfway when the type is not 1, so the end is worked out again here
        // and held within the node.
        const std::size_t end =
            std::min(node.end, node.value_begin + std::size_t{node.value_length} * 2);
        std::size_t stop = node.value_begin;
        while (stop + 2 <= end && u16(bytes_, stop) != 0) stop += 2;
        const View units = bytes_.subspan(node.value_begin, stop - node.value_begin);
        return decode({reinterpret_cast<const char*>(units.data()), units.size()},
                      TextEncoding::Utf16Le)
            .text;
    }

private:
    std::optional<Node> node_at(std::size_t at, std::size_t limit) const {
        // Testing `at > limit` first keeps the unsigned subtraction from wrapping. The six bytes
        // are the length, the value length and the type.
        if (at > limit || limit - at < 6) return std::nullopt;
        const std::size_t length = u16(bytes_, at);
        if (length < 6 || length > limit - at) return std::nullopt;
        Node node{};
        node.end = at + length;
        node.value_length = u16(bytes_, at + 2);
        const bool is_text = u16(bytes_, at + 4) == 1;
        node.key_begin = at + 6;
        std::size_t key_end = node.key_begin;
        while (key_end + 2 <= node.end && u16(bytes_, key_end) != 0) key_end += 2;
        if (key_end + 2 > node.end) return std::nullopt;  // key without its NUL
        node.key_end = key_end;
        // For a block at 0 with a 15-character key, the key spans 6 to 36, its NUL ends at 38 and
        // the value begins at 40.
        node.value_begin = std::min(align4(key_end + 2), node.end);
        const std::size_t value_bytes = std::size_t{node.value_length} * (is_text ? 2 : 1);
        node.value_end = std::min(node.value_begin + value_bytes, node.end);
        // Uses the stored length before clamping, so a value said to run past the node leaves no
        // children.
        node.children_begin = std::min(align4(node.value_begin + value_bytes), node.end);
        return node;
    }

    View bytes_;
};

}  // namespace

ProductInfo read_version_block(View bytes) {
    const VersionInfo info(bytes);
    const auto root = info.root();
    if (!root) return {};

    const auto var_info = info.child(*root, "VarFileInfo");
    const auto translation = var_info ? info.child(*var_info, "Translation") : std::nullopt;
    if (!translation || info.value(*translation).size() < 4) return {};
    const View pair = info.value(*translation);
    // The pair's first number becomes the high half: 0x0409 and 0x04B0 give 0x040904B0, which
    // matches the key "040904b0".
    const std::uint32_t key = std::uint32_t{u16(pair, 0)} << 16 | u16(pair, 2);

    const auto string_info = info.child(*root, "StringFileInfo");
    const auto table =
        string_info
            ? info.child_where(*string_info, [&](const Node& n) { return info.hex_key(n) == key; })
            : std::nullopt;
    if (!table) return {};
    ProductInfo product;
    // Each string is looked up on its own, so a missing name does not hide the version.
    if (const auto name = info.child(*table, "ProductName")) product.name = info.text(*name);
    if (const auto version = info.child(*table, "ProductVersion"))
        product.version = info.text(*version);
    return product;
}

}  // namespace nex
