#include "utils/xml.h"

#include "utils/file.h"

namespace nex {
namespace {

constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_comments | pugi::parse_pi |
                                   pugi::parse_ws_pcdata | pugi::parse_doctype;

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
    if (!document.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8))
        return std::nullopt;
    // The parser keeps a document type declaration as a node only when asked to: that is how
    // one is found and refused.
    for (const pugi::xml_node node : document.children()) {
        if (node.type() == pugi::node_doctype) return std::nullopt;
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
