// The small part of XML the launcher reads: the text of the first element of a name, and the name
// and owner of a project file.
#pragma once

#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace nex {

/// Parses `text` (UTF-8) with the options of every XML file the launcher reads: comments,
/// processing instructions and white-space-only texts are kept as nodes, entity and character
/// references are replaced. Absent when the text is not well-formed XML (two root elements, text
/// beside the root, an undefined entity, a reference to a character XML lacks) or holds a
/// document type declaration.
std::optional<pugi::xml_document> parse_xml(std::string_view text);

/// An element's text, or the failure text "no tag named <tag>".
struct TagText {
    std::optional<std::string> text;
    std::string error;
};

/// The text of the first element, in document order, whose local name (any prefix dropped) is
/// exactly `tag`: its first child's text, character data and CDATA sections joined until the
/// first other node, white space kept. Fails when there is no such element, or when the first one
/// is empty or begins with an element, a comment or a processing instruction; later elements of
/// that name are never looked at.
TagText get_tag_text(const pugi::xml_document& document, std::string_view tag);

/// The two texts of a project file; either may be empty.
struct ProjectXmlInfo {
    std::string name;
    std::string owner;
};

/// A project file's summary, or "Failed to read file content" / "Failed to parse XML file".
struct ProjectXmlRead {
    std::optional<ProjectXmlInfo> info;
    std::string error;
};

/// Reads the project file at `path` (used as given) as read_text_file does, encoding fallback and
/// its messages included, and answers the texts of its first "name" and "owner" elements (empty
/// when missing or without a text).
ProjectXmlRead read_project_info(std::string_view path);

}  // namespace nex
