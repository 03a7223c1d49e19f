// Test builds only, loaded into the web process when NEX_TEST_WEB_EXTENSIONS names its folder:
// gives the pages `__NEX_TEST_COLLECT__()`, a full garbage collection run at once. A benchmark
// reads a window's memory after it on every side alike: left to the engine, the garbage at a
// reading is whatever its last collection left, some hundred MB apart from one window to another.
#include <JavaScriptCore/JavaScript.h>
#include <webkit2/webkit-web-extension.h>

#include "shell/glib_handles.h"

// Exported by JavaScriptCore without a public header.
extern "C" void JSSynchronousGarbageCollectForDebugging(JSContextRef context);

namespace {

void collect(gpointer global) {
    JSSynchronousGarbageCollectForDebugging(static_cast<JSContextRef>(global));
}

void on_window_object_cleared(WebKitScriptWorld* world, WebKitWebPage*, WebKitFrame* frame,
                              gpointer) {
    if (!webkit_frame_is_main_frame(frame)) return;
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    // The function lives in this global object: it never outlives the context it collects.
    JSGlobalContextRef global = webkit_frame_get_javascript_global_context(frame);
    G_GNUC_END_IGNORE_DEPRECATIONS
    const nex::shell::ObjectRef<JSCContext> context(
        webkit_frame_get_js_context_for_script_world(frame, world));
    const nex::shell::ObjectRef<JSCValue> function(
        jsc_value_new_function(context.get(), "__NEX_TEST_COLLECT__", G_CALLBACK(collect), global,
                               nullptr, G_TYPE_NONE, 0));
    jsc_context_set_value(context.get(), "__NEX_TEST_COLLECT__", function.get());
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension*) {
    g_signal_connect(webkit_script_world_get_default(), "window-object-cleared",
                     G_CALLBACK(on_window_object_cleared), nullptr);
}
