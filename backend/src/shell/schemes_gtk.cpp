/*
 * Answers WebKit's requests for the two schemes: stored pages are inflated into memory, local
 * files are opened asynchronously and streamed. Each request is finished once, through finish, and
 * refusals and failures reach it by way of finish_empty. A local request outlives its handler, so
 * a reference to it travels with the file operation to the callback.
 */
#include "shell/schemes_gtk.h"

#include <libsoup/soup.h>

#include <optional>
#include <string>

#include "platform/platform.h"
#include "shell/glib_handles.h"
#include "shell/resources.h"
#include "shell/stored_pages.h"

namespace nex::shell {
namespace {

// Pages may load scripts from their own origin only, and inline scripts and eval are blocked.
// Without a default-src, other kinds of content are not limited by this policy.
constexpr char kPagePolicy[] = "script-src 'self';";

/// Stored HTML pages carry the scripts policy; local files may also be fetched by the pages.
enum class Source { stored, local };

struct Status {
    guint code;
    const char* reason;
};
constexpr Status kOk{200, "OK"};
constexpr Status kNotFound{404, "Not Found"};
constexpr Status kForbidden{403, "Forbidden"};

/// Finishes `request` with `stream`, typed by `path`'s extension.
void finish(WebKitURISchemeRequest* request, Source source, Status status, GInputStream* stream,
            gint64 length, std::string_view path) {
    const ObjectRef<WebKitURISchemeResponse> response(
        webkit_uri_scheme_response_new(stream, length));
    webkit_uri_scheme_response_set_status(response.get(), status.code, status.reason);
    const std::string type(content_type_for(path));
    webkit_uri_scheme_response_set_content_type(response.get(), type.c_str());
    // Headers given replace the response's own, its content type included.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_set_content_type(headers, type.c_str(), nullptr);
    if (source == Source::local) {
        const std::string origin(kStoredOrigin);
        // The local scheme is another origin to the pages, so their fetches can read the answer
        // only when this header names them. Empty answers carry it too, which lets a page see the
        // 403 or 404 status.
        soup_message_headers_append(headers, "Access-Control-Allow-Origin", origin.c_str());
    } else if (type == "text/html") {
        // Chosen by the type derived from the path. A 404 has an empty path, becomes
        // application/octet-stream and so gets no policy.
        soup_message_headers_append(headers, "Content-Security-Policy", kPagePolicy);
    }
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes the headers
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

/// Finishes `request` with an empty answer: a missing file or a refusal, never a crash.
void finish_empty(WebKitURISchemeRequest* request, Source source, Status status) {
    const ObjectRef<GInputStream> empty(g_memory_input_stream_new());
    finish(request, source, status, empty.get(), 0, "");
}

void serve_stored(WebKitURISchemeRequest* request, gpointer) {
    const std::optional<std::string> path =
        stored_path_from_uri(webkit_uri_scheme_request_get_uri(request));
    // An undecodable path, an unknown name and a failed inflate all end as empty bytes and one
    // 404. Past that check, path is known to hold a value.
    const StoredFile* file = path ? find_stored(kStoredPages, *path) : nullptr;
    std::optional<std::string> bytes = file ? inflate_stored(*file) : std::nullopt;
    if (!bytes) {
        finish_empty(request, Source::stored, kNotFound);
        return;
    }
    // The stream may be read after this function returns, so the bytes move to a heap string that
    // the GBytes points into without copying. The stream holds its own reference to the GBytes,
    // and the string is deleted when the last reference goes.
    auto* owned = new std::string(std::move(*bytes));
    const Owned<GBytes, g_bytes_unref> data(g_bytes_new_with_free_func(
        owned->data(), owned->size(), [](gpointer p) { delete static_cast<std::string*>(p); },
        owned));
    const ObjectRef<GInputStream> stream(g_memory_input_stream_new_from_bytes(data.get()));
    finish(request, Source::stored, kOk, stream.get(),
           static_cast<gint64>(g_bytes_get_size(data.get())), *path);
}

void local_file_opened(GObject* source, GAsyncResult* result, gpointer data) {
    // The reference taken when the file was asked for.
    const ObjectRef<WebKitURISchemeRequest> request(static_cast<WebKitURISchemeRequest*>(data));
    // The error is discarded: a missing file, a folder or a denied permission all give a null
    // stream and the same 404.
    const ObjectRef<GFileInputStream> stream(g_file_read_finish(G_FILE(source), result, nullptr));
    if (!stream) {
        finish_empty(request.get(), Source::local, kNotFound);
    } else {
        const char* path = g_file_peek_path(G_FILE(source));
        // A length of -1 means unknown, so the stream is read to its end. The path only selects
        // the content type.
        finish(request.get(), Source::local, kOk, G_INPUT_STREAM(stream.get()), -1,
               path ? path : "");
    }
}

/// Local files go only to the stored pages; the file is opened without blocking the loop (it may
/// sit on a slow network drive) and streamed.
void serve_local(WebKitURISchemeRequest* request, gpointer) {
    WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
    // The decision rests on the page the view shows, not on the requested address. A request
    // without a view, or from a view with no address yet, is refused with 403.
    const char* page = view != nullptr ? webkit_web_view_get_uri(view) : nullptr;
    if (page == nullptr || !is_stored_origin(page)) {
        finish_empty(request, Source::local, kForbidden);
        return;
    }
    const std::optional<std::string> path =
        local_path_from_uri(webkit_uri_scheme_request_get_uri(request));
    if (!path) {
        finish_empty(request, Source::local, kNotFound);
        return;
    }
    const ObjectRef<GFile> file(g_file_new_for_path(platform::fs_path(*path).c_str()));
    // The operation keeps the file alive after the local reference is dropped. The added request
    // reference is released by the callback, which runs on success and failure alike, so neither
    // path may skip it.
    g_file_read_async(file.get(), G_PRIORITY_DEFAULT, nullptr, local_file_opened,
                      g_object_ref(request));
}

}  // namespace

void register_schemes(WebKitWebContext* context) {
    // The constants are string views, which don't promise a terminating NUL, so they are copied
    // into strings for the C calls.
    const std::string stored(kStoredScheme);
    const std::string local(kLocalScheme);
    webkit_web_context_register_uri_scheme(context, stored.c_str(), serve_stored, nullptr, nullptr);
    webkit_web_context_register_uri_scheme(context, local.c_str(), serve_local, nullptr, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    for (const std::string& scheme : {stored, local}) {
        webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
        // CORS must be enabled for the scheme before a page can fetch from it across origins; the
        // header sent with local files then grants the access.
        webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
    }
}

}  // namespace nex::shell
