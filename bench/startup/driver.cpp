// The floor of the start-up benchmark: the least a WebKitGTK program does to show one static page
// in an 800 x 600 window, with the launcher's webview settings and script engine options. Prints
// "usable" two frames after the page has loaded, as the launcher's probe does once its project
// list is drawn.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>

namespace {

constexpr char kPage[] =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>floor</title></head>"
    "<body><h1>NEX Brenmar</h1><p>A static page.</p></body></html>";

constexpr char kTwoFrames[] =
    "await new Promise(requestAnimationFrame); await new Promise(requestAnimationFrame); "
    "return true;";

void on_usable(GObject* view, GAsyncResult* result, gpointer) {
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view),
                                                                            result, &error);
    if (value == nullptr) {
        std::printf("error %s\n", error->message);
        g_error_free(error);
    } else {
        std::puts("usable");
        g_object_unref(value);
    }
    std::fflush(stdout);
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
    if (event == WEBKIT_LOAD_FINISHED) {
        webkit_web_view_call_async_javascript_function(view, kTwoFrames, -1, nullptr, nullptr,
                                                       nullptr, nullptr, on_usable, nullptr);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The launcher's script engine options.
    g_setenv("JSC_useFTLJIT", "false", FALSE);
    gtk_init(&argc, &argv);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
    GtkWidget* view = webkit_web_view_new();
    webkit_settings_set_hardware_acceleration_policy(
        webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)),
        WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    gtk_container_add(GTK_CONTAINER(window), view);
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), kPage, nullptr);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
