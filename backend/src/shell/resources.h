// Addresses of what the shell serves: the stored pages under one origin, local files under a
// second scheme, and the content type of each by its file name. Pure text work, no toolkit.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nex::shell {

/// The origin of the stored pages; every page of the launcher lives under it.
inline constexpr std::string_view kStoredScheme = "app";
inline constexpr std::string_view kStoredOrigin = "app://nex";
/// Local files for the pages' pictures: this prefix, then the percent-encoded UTF-8 path.
inline constexpr std::string_view kLocalScheme = "local";
inline constexpr std::string_view kLocalPrefix = "local://file/";

/// The bytes that `text` percent-encodes; absent when an escape is malformed or gives a NUL byte.
std::optional<std::string> percent_decode(std::string_view text);

/// Whether `uri` lies on the stored pages' origin (exactly `app://nex`, then a path or nothing).
bool is_stored_origin(std::string_view uri);

/// The address of a stored page given as a relative path ("index.html", "./splash.html").
std::string stored_uri(std::string_view page);

/// The stored path that `uri` names, without query or fragment ("index.html" for the origin
/// alone); absent when the URI is not on the stored origin or its path cannot be decoded.
std::optional<std::string> stored_path_from_uri(std::string_view uri);

/// The local path that a `local://file/` address names (what the page interface's
/// `convertFileSrc` wrote), without query or fragment; absent for any other address.
std::optional<std::string> local_path_from_uri(std::string_view uri);

/// The content type served for a file, by its extension (any letter case).
std::string_view content_type_for(std::string_view path);

}  // namespace nex::shell
