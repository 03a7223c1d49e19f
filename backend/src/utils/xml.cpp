#include "utils/xml.h"

#include <algorithm>

#include "utils/text_file.h"

namespace nex {
namespace {

// References are left as written at first, so that an undefined one can be told from the text
// a defined one stands for; a fragment keeps the text around the root, so that it can be refused.
constexpr unsigned kStructureOptions =
    (pugi::parse_default & ~pugi::parse_escapes) | pugi::parse_comments | pugi::parse_pi |
    pugi::parse_ws_pcdata | pugi::parse_doctype | pugi::parse_fragment;

bool is_xml_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// One root element, beside it only white space, comments and processing instructions.
bool has_one_root(const pugi::xml_document& document) {
    int elements = 0;
    for (const pugi::xml_node node : document.children()) {
        const std::string_view value = node.value();
        switch (node.type()) {
            case pugi::node_element:
                ++elements;
                break;
            case pugi::node_pcdata:
                if (!std::all_of(value.begin(), value.end(), is_xml_space)) return false;
                break;
            case pugi::node_comment:
            case pugi::node_pi:
                break;
            default:  // character data, a document type declaration
                return false;
        }
    }
    return elements == 1;
}

bool is_xml_char(unsigned long c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Whether the reference whose name runs from just after its `&` to its `;` is one of the five
// predefined entities or a character reference to a character XML allows.
bool is_defined_reference(std::string_view name) {
    for (const std::string_view entity : {"lt", "gt", "amp", "apos", "quot"}) {
        if (name == entity) return true;
    }
    if (name.size() < 2 || name[0] != '#') return false;
    const bool hex = name[1] == 'x';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty()) return false;
    unsigned long value = 0;
    for (const char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return false;
        value = value * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
        if (value > 0x10FFFF) return false;
    }
    return is_xml_char(value);
}

// Whether every `&` of `text` (left as written) begins a defined reference; `any` tells whether
// there was one.
bool references_are_defined(std::string_view text, bool& any) {
    for (auto at = text.find('&'); at != std::string_view::npos; at = text.find('&', at + 1)) {
        any = true;
        const auto end = text.find(';', at);
        if (end == std::string_view::npos ||
            !is_defined_reference(text.substr(at + 1, end - at - 1)))
            return false;
    }
    return true;
}

std::string_view local_name(std::string_view name) {
    const auto colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool is_text(pugi::xml_node node) {
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

// The next node in document order; the walk never recurses, so deep nesting is harmless.
pugi::xml_node next_in_document(pugi::xml_node node) {
    if (node.first_child()) return node.first_child();
    while (node && !node.next_sibling()) node = node.parent();
    return node ? node.next_sibling() : pugi::xml_node();
}

}  // namespace

std::optional<pugi::xml_document> parse_xml(std::string_view text) {
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size(), kStructureOptions, pugi::encoding_utf8) ||
        !has_one_root(document)) {
        return std::nullopt;
    }
    bool any_reference = false;
    for (pugi::xml_node node = document.first_child(); node; node = next_in_document(node)) {
        if (node.type() == pugi::node_pcdata &&
            !references_are_defined(node.value(), any_reference)) {
            return std::nullopt;
        }
        for (const pugi::xml_attribute attribute : node.attributes()) {
            if (!references_are_defined(attribute.value(), any_reference)) return std::nullopt;
        }
    }
    // Only a document that uses references needs them replaced.
    if (any_reference &&
        !document.load_buffer(text.data(), text.size(), kStructureOptions | pugi::parse_escapes,
                              pugi::encoding_utf8)) {
        return std::nullopt;
    }
    return document;
}

TagText get_tag_text(const pugi::xml_document& document, std::string_view tag) {
    for (pugi::xml_node node = document.first_child(); node; node = next_in_document(node)) {
        if (node.type() != pugi::node_element || local_name(node.name()) != tag) continue;
        if (!is_text(node.first_child())) break;
        std::string text;
        for (pugi::xml_node part = node.first_child(); is_text(part); part = part.next_sibling())
            text += part.value();
        return {std::move(text), ""};
    }
    return {std::nullopt, "no tag named " + std::string(tag)};
}

ProjectXmlRead read_project_info(std::string_view path) {
    const TextRead read = read_text_file(path);
    if (!read.text) return {std::nullopt, "Failed to read file content"};
    const auto document = parse_xml(*read.text);
    if (!document) return {std::nullopt, "Failed to parse XML file"};
    return {ProjectXmlInfo{get_tag_text(*document, "name").text.value_or(""),
                           get_tag_text(*document, "owner").text.value_or("")},
            ""};
}

}  // namespace nex
