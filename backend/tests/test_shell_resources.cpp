// Addresses of the stored pages and local files, and the content types they are served with.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shell/resources.h"

namespace nex::shell {
namespace {

// An expected value of nullopt means that the address must be refused, which is different from an
// empty path.
struct UriCase {
    const char* uri;
    std::optional<std::string> expected;
};

// Comparing only the first characters would let "nex.evil" and "nexus" through, so the host has to
// end where a slash, a question mark or the end of the address follows. In "nex@evil" the host is
// "evil" and "nex" is only the user part. Case counts too, so NEX is another origin.
TEST(ShellResources, StoredOriginIsExact) {
    const std::pair<const char*, bool> cases[] = {
        {"app://nex/index.html", true},
        {"app://nex", true},
        {"app://nex/", true},
        {"app://nex?x=1", true},
        {"app://nex.evil/index.html", false},
        {"app://nexus/index.html", false},
        {"app://nex@evil/", false},
        {"app://NEX/index.html", false},
        {"https://nex/index.html", false},
        {"local://file/%2Ftmp", false},
        {"about:blank", false},
        {"", false},
    };
    for (const auto& [uri, expected] : cases) EXPECT_EQ(is_stored_origin(uri), expected) << uri;
}

// The query and fragment are dropped, then leading slashes, and an address that names no page
// gives index.html. In "Wexa%202020.ttf" only %20 is an escape, which leaves "Wexa 2020.ttf". A
// cut or non-hex escape, or an encoded NUL, makes the whole address invalid.
TEST(ShellResources, StoredPathOfAddress) {
    const UriCase cases[] = {
        {"app://nex/index.html", "index.html"},
        {"app://nex", "index.html"},
        {"app://nex/", "index.html"},
        {"app://nex/build/main-bundle.js?v=2#top", "build/main-bundle.js"},
        {"app://nex//fonts/Wexa%202020.ttf", "fonts/Wexa 2020.ttf"},
        {"app://nex/icons/%E2%82%AC.png", "icons/\xE2\x82\xAC.png"},
        {"app://nex/bad%2", std::nullopt},
        {"app://nex/bad%zz", std::nullopt},
        {"app://nex/nul%00.html", std::nullopt},
        {"app://other/index.html", std::nullopt},
    };
    for (const auto& [uri, expected] : cases) EXPECT_EQ(stored_path_from_uri(uri), expected) << uri;
}

// A leading "./" or "/" is removed, so different spellings of a page give one address.
TEST(ShellResources, StoredAddressOfPage) {
    EXPECT_EQ(stored_uri("index.html"), "app://nex/index.html");
    EXPECT_EQ(stored_uri("./splash.html"), "app://nex/splash.html");
    EXPECT_EQ(stored_uri("/build/x.js"), "app://nex/build/x.js");
    // What the address names is the page given.
    EXPECT_EQ(stored_path_from_uri(stored_uri("./splash.html")), "splash.html");
}

// The page side writes `local://file/` + encodeURIComponent(path); these are its outputs.
TEST(ShellResources, LocalPathOfAddress) {
    // The tail has to be cut at a literal ? or # before decoding. In "a%20b%23c%3Fd.png" both
    // characters are encoded and belong to the name, giving "a b#c?d.png"; decoding first would
    // cut it to "a b". Unlike a stored address, one with no path is refused and gets no default
    // page.
    const UriCase cases[] = {
        {"local://file/%2Fhome%2Fu%2Fpic.png", "/home/u/pic.png"},
        {"local://file/%2Ftmp%2Fa%20b%23c%3Fd.png", "/tmp/a b#c?d.png"},
        {"local://file/%2Ftmp%2F%C3%A9t%C3%A9%20100%25.jpg", "/tmp/\xC3\xA9t\xC3\xA9 100%.jpg"},
        {"local://file/C%3A%5CProjets%5Csite.bmp", "C:\\Projets\\site.bmp"},
        {"local://file/%2Ftmp%2Fpic.png?t=1234", "/tmp/pic.png"},
        {"local://file/%2Ftmp%2Fpic.png#x", "/tmp/pic.png"},
        {"local://file/", std::nullopt},
        {"local://file/%2Ftmp%2", std::nullopt},
        {"local://file/%2Ftmp%00x", std::nullopt},
        {"local://other/%2Ftmp", std::nullopt},
        {"app://nex/%2Ftmp", std::nullopt},
    };
    for (const auto& [uri, expected] : cases) EXPECT_EQ(local_path_from_uri(uri), expected) << uri;
}

// The extension is what follows the last dot of the last path part, in either case: "PHOTO.JPG" is
// a JPEG, "archive.tar.gz" is looked up by "gz", and the dot in "/folder.png/noext" belongs to a
// folder. A name that only starts with a dot has no extension. Whatever is not recognised becomes
// application/octet-stream.
TEST(ShellResources, ContentTypeByExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"index.html", "text/html"},
        {"build/main-bundle.js", "text/javascript"},
        {"build/bundle.css", "text/css"},
        {"splash_NEX_Brenmar.bmp", "image/bmp"},
        {"fonts/Wexa2020.ttf", "font/ttf"},
        {"icons/logo/kiosk.ico", "image/x-icon"},
        {"/home/u/PHOTO.JPG", "image/jpeg"},
        {"C:\\maps\\back.Png", "image/png"},
        {"icons/marker.svg", "image/svg+xml"},
        {"archive.tar.gz", "application/octet-stream"},
        {"/folder.png/noext", "application/octet-stream"},
        {".png", "application/octet-stream"},
        {"", "application/octet-stream"},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(content_type_for(path), expected) << path;
}

}  // namespace
}  // namespace nex::shell
