// The window shell on GTK 3 and WebKitGTK: windows by label, kiosk behaviours, the page
// interface's transport, and the one way onto the main thread.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <deque>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/error_report.h"
#include "platform/standard_output.h"
#include "shell/app_shell.h"
#include "shell/dialogs_gtk.h"
#include "shell/glib_handles.h"
#include "shell/icon.h"
#include "shell/page_router.h"
#include "shell/page_script.h"
#include "shell/resources.h"
#include "shell/schemes_gtk.h"
#include "shell/stored_pages.h"
#include "shell/tooltip_refresh_gtk.h"

namespace nex::shell {
namespace {

constexpr char kEnded[] = "the window shell has ended";

/// Work for the main thread, run in the order posted from one idle callback. Once the loop has
/// ended, work is no longer run: it is called with `run` false so that waiters are released.
class MainQueue {
public:
    using Work = std::function<void(bool run)>;

    void post(Work work) {
        {
            std::lock_guard lock(mutex_);
            if (!stopped_) {
                items_.push_back(std::move(work));
                if (!scheduled_) {
                    scheduled_ = true;
                    g_idle_add_full(G_PRIORITY_DEFAULT, &MainQueue::drain, this, nullptr);
                }
                return;
            }
        }
        work(false);
    }

    void stop() {
        std::deque<Work> dropped;
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
            dropped.swap(items_);
        }
        for (Work& work : dropped) work(false);
    }

private:
    static gboolean drain(gpointer data) {
        auto* self = static_cast<MainQueue*>(data);
        std::deque<Work> items;
        {
            std::lock_guard lock(self->mutex_);
            items.swap(self->items_);
            self->scheduled_ = false;
        }
        for (Work& work : items) work(true);
        return G_SOURCE_REMOVE;
    }

    std::mutex mutex_;
    std::deque<Work> items_;
    bool scheduled_ = false;
    bool stopped_ = false;
};

struct Window {
    std::string label;
    GtkWindow* window = nullptr;
    WebKitWebView* view = nullptr;
    ObjectRef<WebKitUserContentManager> content;
    bool resizable = true;
    bool minimizable = true;
    bool closable = true;
    bool fullscreen = false;                 ///< As the window system last reported it.
    std::optional<bool> fullscreen_request;  ///< Asked for and not yet reported.
    std::unique_ptr<TooltipRefresh> tooltip;
    std::string entries;  ///< Answers and events not yet handed to the page, in order.
};

Status missing(std::string_view label) {
    return Status::failure("no window labelled " + std::string(label));
}

/// Moves the page interface's messages to the router and its answers back into the pages.
class GtkShell final : public Shell, public PageTransport {
public:
    explicit GtkShell(CommandHandler handler)
        : main_thread_(std::this_thread::get_id()),
          dialogs_([this](std::string_view label) {
              Window* w = find(label);
              return w != nullptr ? w->window : nullptr;
          }),
          router_(key_, std::move(handler), dialogs_, *this) {}

    std::optional<std::string> build(const AppConfig& config);
    void run_loop(const std::function<void(Shell&)>& setup);

    bool window_exists(std::string_view label) override {
        return on_main(false,
                       [this, label = std::string(label)] { return find(label) != nullptr; });
    }

    Status show_window(std::string_view label) override {
        return with_window(label, [](Window& w) {
            gtk_window_present(w.window);
            return Status{};
        });
    }

    Status close_window(std::string_view label) override {
        return with_window(label, [](Window& w) {
            gtk_widget_destroy(GTK_WIDGET(w.window));
            return Status{};
        });
    }

    Status set_fullscreen(std::string_view label, bool on) override {
        return with_window(label, [on](Window& w) {
            w.fullscreen_request = on;
            apply_resizable(w);
            if (on) {
                GdkScreen* screen = gtk_window_get_screen(w.window);
                gtk_window_fullscreen_on_monitor(w.window, screen, monitor_index(w));
            } else {
                gtk_window_unfullscreen(w.window);
            }
            return Status{};
        });
    }

    Answer<bool> is_fullscreen(std::string_view label) override {
        return on_main(Answer<bool>{std::nullopt, kEnded}, [this, label = std::string(label)] {
            const Window* w = find(label);
            if (w == nullptr) return Answer<bool>{std::nullopt, missing(label).error};
            return Answer<bool>{w->fullscreen_request.value_or(w->fullscreen), {}};
        });
    }

    Status set_resizable(std::string_view label, bool on) override {
        return with_window(label, [on](Window& w) {
            w.resizable = on;
            apply_resizable(w);
            return Status{};
        });
    }

    Status set_minimizable(std::string_view label, bool on) override {
        return with_window(label, [on](Window& w) {
            w.minimizable = on;
            apply_functions(w);
            return Status{};
        });
    }

    Status set_closable(std::string_view label, bool on) override {
        return with_window(label, [on](Window& w) {
            w.closable = on;
            gtk_window_set_deletable(w.window, on);
            apply_functions(w);
            return Status{};
        });
    }

    Status emit(std::string_view label, std::string_view event, const Json& payload) override {
        std::string entry = deliver_entry(event, payload);
        return with_window(label, [this, entry = std::move(entry)](Window& w) {
            hand_over(w, entry);
            return Status{};
        });
    }

    void post_to_main(std::function<void()> work) override {
        queue_.post([work = std::move(work)](bool run) {
            if (run) work();
        });
    }

    void settle(std::string_view label, const PageAnswer& answer) override {
        if (Window* w = find(label)) {
            hand_over(*w, settle_entry(answer.instance, answer.id, answer.ok, answer.value,
                                       answer.parts));
        }
    }

private:
    /// Runs `work` on the main thread and returns its result: at once on the main thread,
    /// otherwise posted and waited for; `when_ended` once the loop has ended.
    template <class R, class F>
    R on_main(R when_ended, F work) {
        if (std::this_thread::get_id() == main_thread_) return work();
        auto promise = std::make_shared<std::promise<R>>();
        std::future<R> result = promise->get_future();
        queue_.post([promise, work = std::move(work), when_ended = std::move(when_ended)](
                        bool run) mutable { promise->set_value(run ? work() : when_ended); });
        return result.get();
    }

    template <class F>
    Status with_window(std::string_view label, F work) {
        return on_main(Status::failure(kEnded),
                       [this, label = std::string(label), work = std::move(work)]() mutable {
                           Window* w = find(label);
                           return w != nullptr ? work(*w) : missing(label);
                       });
    }

    Window* find(std::string_view label) {
        const auto it = windows_.find(label);
        return it == windows_.end() ? nullptr : it->second.get();
    }

    Window* find(const GtkWindow* window) {
        for (auto& [label, w] : windows_) {
            if (w->window == window) return w.get();
        }
        return nullptr;
    }

    /// Each call into the page is a message to the web process and back: the answers and events
    /// of one turn of the loop go to the page together, in order. They go as data for one function
    /// compiled once, not as a script of their own: each script would be parsed and compiled, and
    /// its code would stay in the page's heap until collected, thousands of them at a load.
    void hand_over(Window& w, const std::string& entry) {
        if (w.entries.size() + entry.size() > kBatchLength) run_entries(w);
        if (!w.entries.empty()) w.entries += ',';
        w.entries += entry;
        if (entries_due_) return;
        entries_due_ = true;
        g_idle_add_full(G_PRIORITY_DEFAULT, &GtkShell::on_entries_due, this, nullptr);
    }

    void run_entries(Window& w) {
        if (w.entries.empty()) return;
        GVariantBuilder arguments;
        g_variant_builder_init(&arguments, G_VARIANT_TYPE_VARDICT);
        g_variant_builder_add(&arguments, "{sv}", "key", g_variant_new_string(key_.c_str()));
        g_variant_builder_add(&arguments, "{sv}", "batch",
                              g_variant_new_string(batch_of(w.entries).c_str()));
        const Owned<GVariant, g_variant_unref> held(
            g_variant_ref_sink(g_variant_builder_end(&arguments)));
        webkit_web_view_call_async_javascript_function(w.view, kReceiveBody, -1, held.get(),
                                                       nullptr, nullptr, nullptr, nullptr, nullptr);
        empty_entries(w.entries, kBatchLength);
    }

    static gboolean on_entries_due(gpointer data) {
        auto* shell = static_cast<GtkShell*>(data);
        shell->entries_due_ = false;
        for (auto& [label, w] : shell->windows_) shell->run_entries(*w);
        return G_SOURCE_REMOVE;
    }

    /// Index of the monitor that holds the window; the primary one while it is not shown yet.
    static int monitor_index(const Window& w) {
        GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(w.window));
        GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(w.window));
        GdkMonitor* monitor = surface != nullptr
                                  ? gdk_display_get_monitor_at_window(display, surface)
                                  : gdk_display_get_primary_monitor(display);
        for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
            if (gdk_display_get_monitor(display, i) == monitor) return i;
        }
        return 0;
    }

    /// A window that may not be resized keeps its size through size hints, which would hold a
    /// full-screen window at its windowed size, or a window leaving full screen at the screen's
    /// size. While full screen, or asked to be, only the frame functions forbid resizing.
    static void apply_resizable(Window& w) {
        const bool fullscreen = w.fullscreen || w.fullscreen_request.value_or(false);
        gtk_window_set_resizable(w.window, w.resizable || fullscreen);
    }

    /// Tells the window manager which frame functions the window offers. Resizing stays among
    /// them (the size hints above forbid it): without it the manager would not give a window
    /// leaving full screen its windowed size back.
    static void apply_functions(Window& w) {
        GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(w.window));
        if (surface == nullptr) return;  // applied again once realized
        if (w.minimizable && w.closable) {
            gdk_window_set_functions(surface, GDK_FUNC_ALL);
            return;
        }
        int functions = GDK_FUNC_MOVE | GDK_FUNC_RESIZE | GDK_FUNC_MAXIMIZE;
        if (w.minimizable) functions |= GDK_FUNC_MINIMIZE;
        if (w.closable) functions |= GDK_FUNC_CLOSE;
        gdk_window_set_functions(surface, static_cast<GdkWMFunction>(functions));
    }

    void add_window(const WindowConfig& config, GdkPixbuf* icon);
    void forget_window(GtkWindow* window);
    void run_test_hook(Window& w);

    // Signal handlers; `data` is the shell.
    static gboolean on_delete(GtkWidget* widget, GdkEvent*, gpointer data);
    static void on_destroy(GtkWidget* widget, gpointer data);
    static gboolean on_state(GtkWidget* widget, GdkEventWindowState* event, gpointer data);
    static void on_realize(GtkWidget* widget, gpointer data);
    static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer);
    static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data);
    static gboolean on_context_menu(WebKitWebView*, WebKitContextMenu*, GdkEvent*,
                                    WebKitHitTestResult*, gpointer);
    static void on_script_message(WebKitUserContentManager*, WebKitJavascriptResult* result,
                                  gpointer data);

    static constexpr std::size_t kBatchLength = 1 << 20;

    const std::thread::id main_thread_;
    MainQueue queue_;
    bool entries_due_ = false;
    std::map<std::string, std::unique_ptr<Window>, std::less<>> windows_;
    ObjectRef<WebKitWebContext> context_;
    ObjectRef<WebKitSettings> settings_;
    const std::string key_ = new_launch_key();
    std::string interface_script_;
    GtkDialogs dialogs_;
    PageRouter router_;
};

/// The script engine's options, read by each web process from its environment when it starts (a
/// value the user set is kept). The pages' loops run well on the engine's first optimising tier;
/// its top tier compiles the start's short-lived hot loops once more and leaves its compiler's
/// code and memory in the web process: megabytes for no gain a person sees.
void use_engine_options() {
    g_setenv("JSC_useFTLJIT", "false", FALSE);
}

/// The settings every view shares. They are set before any view exists: views that share a web
/// process share their settings, and a change of the rendering policy under a page that is
/// loading ends that process.
WebKitSettings* view_settings() {
    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
    // Our pages draw nothing that needs the GPU: compositing their layers through GL (a
    // software rasteriser on machines without one) costs the web process some 60 MB.
    webkit_settings_set_hardware_acceleration_policy(settings,
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
#ifdef NEX_TEST_HOOKS
    // Test builds print the pages' console lines, so that a page flow that stops shows where.
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
#endif
    return settings;
}

ObjectRef<GdkPixbuf> load_icon(const std::string& stored_path) {
    const StoredFile* file = find_stored(kStoredPages, stored_path);
    const std::optional<std::string> ico = file ? inflate_stored(*file) : std::nullopt;
    if (!ico) return nullptr;
    const std::string picture = ico_picture(*ico, 256).value_or(*ico);
    const ObjectRef<GdkPixbufLoader> loader(gdk_pixbuf_loader_new());
    ObjectRef<GdkPixbuf> pixbuf;
    if (gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(picture.data()),
                                picture.size(), nullptr) &&
        gdk_pixbuf_loader_close(loader.get(), nullptr)) {
        // The loader keeps its own reference; ours outlives it.
        if (GdkPixbuf* loaded = gdk_pixbuf_loader_get_pixbuf(loader.get())) {
            pixbuf.reset(GDK_PIXBUF(g_object_ref(loaded)));
        }
    } else {
        gdk_pixbuf_loader_close(loader.get(), nullptr);
    }
    if (!pixbuf) report_error("The window icon " + stored_path + " cannot be read");
    return pixbuf;
}

std::optional<std::string> GtkShell::build(const AppConfig& config) {
    if (!gtk_init_check(nullptr, nullptr)) return "cannot open the display";
    // Scroll bars take their own room beside the content, as on Windows: an overlay bar lies
    // over the controls along a box's edge and takes their clicks.
    g_object_set(gtk_settings_get_default(), "gtk-overlay-scrolling", FALSE, nullptr);
    const StoredFile* script = find_stored(kPageInterfaceFiles, "page_interface.js");
    const std::optional<std::string> source = script ? inflate_stored(*script) : std::nullopt;
    if (!source) return "the page interface is missing from the program";
    interface_script_ =
        page_interface_script(*source, {key_, "/", "\n", std::string(kLocalPrefix)});
#ifdef NEX_TEST_HOOKS
    // Test builds may point the map's tiles at a local server: no test reaches the internet.
    if (const char* tiles = g_getenv("NEX_TEST_TILE_URL")) {
        interface_script_ += ";\nglobalThis.__NEX_TEST_TILES__ = " + script_value(tiles) + ";";
    }
#endif

    use_engine_options();
    context_.reset(webkit_web_context_new());
    register_schemes(context_.get());
    settings_.reset(view_settings());
#ifdef NEX_TEST_HOOKS
    // Test builds may load the web process's test extension (its garbage collection at once).
    if (const char* extensions = g_getenv("NEX_TEST_WEB_EXTENSIONS")) {
        webkit_web_context_set_web_extensions_directory(context_.get(), extensions);
    }
#endif

    const ObjectRef<GdkPixbuf> icon = load_icon(config.icon);
    for (const WindowConfig& window : config.windows) {
        if (find(window.label) != nullptr) return "two windows are labelled " + window.label;
        add_window(window, icon.get());
    }
    return std::nullopt;
}

void GtkShell::add_window(const WindowConfig& config, GdkPixbuf* icon) {
    auto owned = std::make_unique<Window>();
    Window& w = *owned;
    w.label = config.label;

    w.content.reset(webkit_user_content_manager_new());
    const Owned<WebKitUserScript, webkit_user_script_unref> script(
        webkit_user_script_new(interface_script_.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr));
    webkit_user_content_manager_add_script(w.content.get(), script.get());
    g_signal_connect(w.content.get(), "script-message-received::bridge",
                     G_CALLBACK(on_script_message), this);
    webkit_user_content_manager_register_script_message_handler(w.content.get(), "bridge");

    // The view belongs to the window it is added to, the window to GTK until destroyed. Every
    // view after the first is related to one already made, and so shares its web process: the
    // splash window's own process would start beside the main page's, and end a moment later
    // with the splash.
    WebKitWebView* first = windows_.empty() ? nullptr : windows_.begin()->second->view;
    w.view = WEBKIT_WEB_VIEW(
        first != nullptr
            ? g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", first, "settings", settings_.get(),
                           "user-content-manager", w.content.get(), nullptr)
            : g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_.get(), "settings",
                           settings_.get(), "user-content-manager", w.content.get(), nullptr));
    g_signal_connect(w.view, "decide-policy", G_CALLBACK(on_decide_policy), this);
    g_signal_connect(w.view, "load-changed", G_CALLBACK(on_load_changed), this);
    g_signal_connect(w.view, "context-menu", G_CALLBACK(on_context_menu), this);
    w.tooltip = std::make_unique<TooltipRefresh>(w.view);
    // The load starts the web process: asked first, it starts while the window is being made and
    // shown, which sets up the toolkit's drawing, rather than after.
    webkit_web_view_load_uri(w.view, stored_uri(config.page).c_str());

    w.window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    if (config.title) gtk_window_set_title(w.window, config.title->c_str());
    gtk_window_set_default_size(w.window, config.width, config.height);
    gtk_window_set_decorated(w.window, config.decorated);
    if (icon != nullptr) gtk_window_set_icon(w.window, icon);
    gtk_container_add(GTK_CONTAINER(w.window), GTK_WIDGET(w.view));
    if (config.drop_files_to_shell) gtk_drag_dest_unset(GTK_WIDGET(w.view));
    g_signal_connect(w.window, "delete-event", G_CALLBACK(on_delete), this);
    g_signal_connect(w.window, "destroy", G_CALLBACK(on_destroy), this);
    g_signal_connect(w.window, "window-state-event", G_CALLBACK(on_state), this);
    g_signal_connect_after(w.window, "realize", G_CALLBACK(on_realize), this);

    gtk_widget_show(GTK_WIDGET(w.view));
    gtk_widget_grab_focus(GTK_WIDGET(w.view));
    windows_.emplace(w.label, std::move(owned));
    if (config.visible) gtk_window_present(w.window);
}

void GtkShell::forget_window(GtkWindow* window) {
    Window* w = find(window);
    if (w == nullptr) return;
    // No callback may reach a window that is being forgotten.
    g_signal_handlers_disconnect_by_data(w->content.get(), this);
    g_signal_handlers_disconnect_by_data(w->view, this);
    const std::string label = w->label;
    windows_.erase(label);
    if (windows_.empty()) gtk_main_quit();
}

void GtkShell::run_loop(const std::function<void(Shell&)>& setup) {
    if (setup) setup(*this);
    if (!windows_.empty()) gtk_main();
    queue_.stop();
}

gboolean GtkShell::on_delete(GtkWidget* widget, GdkEvent*, gpointer data) {
    const Window* w = static_cast<GtkShell*>(data)->find(GTK_WINDOW(widget));
    return w != nullptr && !w->closable;  // TRUE keeps the window
}

void GtkShell::on_destroy(GtkWidget* widget, gpointer data) {
    static_cast<GtkShell*>(data)->forget_window(GTK_WINDOW(widget));
}

gboolean GtkShell::on_state(GtkWidget* widget, GdkEventWindowState* event, gpointer data) {
    Window* w = static_cast<GtkShell*>(data)->find(GTK_WINDOW(widget));
    if (w == nullptr) return FALSE;
    if (event->changed_mask & GDK_WINDOW_STATE_FULLSCREEN) {
        w->fullscreen = (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
        if (w->fullscreen_request == w->fullscreen) w->fullscreen_request.reset();
        apply_resizable(*w);
    }
    if ((event->changed_mask & GDK_WINDOW_STATE_ICONIFIED) &&
        (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) && !w->minimizable) {
        gtk_window_deiconify(w->window);
    }
    return FALSE;
}

void GtkShell::on_realize(GtkWidget* widget, gpointer data) {
    if (Window* w = static_cast<GtkShell*>(data)->find(GTK_WINDOW(widget))) apply_functions(*w);
}

/// Pages stay on the stored origin: any other navigation, and every new window, is cancelled
/// (the pages open links with a command).
gboolean GtkShell::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                    WebKitPolicyDecisionType type, gpointer) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION || uri == nullptr ||
        !is_stored_origin(uri)) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    return FALSE;
}

void GtkShell::on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    auto* shell = static_cast<GtkShell*>(data);
    for (auto& [label, w] : shell->windows_) {
        if (w->view != view) continue;
        if (event == WEBKIT_LOAD_COMMITTED) {
            // What was meant for the page that was replaced is not run in the new one.
            w->entries.clear();
            shell->router_.page_loaded(label);
        }
        if (event == WEBKIT_LOAD_FINISHED) shell->run_test_hook(*w);
        return;
    }
}

/// The webview's own menu never shows: its Reload would drop unsaved changes without asking. The
/// pages show their own menus on the "contextmenu" event.
gboolean GtkShell::on_context_menu(WebKitWebView*, WebKitContextMenu*, GdkEvent*,
                                   WebKitHitTestResult*, gpointer) {
    return TRUE;
}

void GtkShell::on_script_message(WebKitUserContentManager* content, WebKitJavascriptResult* result,
                                 gpointer data) {
    auto* shell = static_cast<GtkShell*>(data);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    G_GNUC_END_IGNORE_DEPRECATIONS
    if (!jsc_value_is_string(value)) return;
    const GText text(jsc_value_to_string(value));
    for (auto& [label, w] : shell->windows_) {
        if (w->content.get() == content) {
            const char* page = webkit_web_view_get_uri(w->view);
            shell->router_.route(label, page != nullptr ? page : "", text.get());
            return;
        }
    }
}

#ifdef NEX_TEST_HOOKS
// Test builds only: reports each load of the main window on standard output and, once (at every
// load when NEX_TEST_SCRIPT_EVERY_LOAD is set, for flows across a reload), runs the script named
// by NEX_TEST_SCRIPT (an async function body) and prints its JSON result.
void GtkShell::run_test_hook(Window& w) {
    if (w.label != kMainWindow) return;
    print_line(std::string("nex-test: loaded ") + webkit_web_view_get_uri(w.view));
    static bool ran = false;
    const char* script_path = g_getenv("NEX_TEST_SCRIPT");
    if ((ran && g_getenv("NEX_TEST_SCRIPT_EVERY_LOAD") == nullptr) || script_path == nullptr)
        return;
    ran = true;
    gchar* read = nullptr;
    if (!g_file_get_contents(script_path, &read, nullptr, nullptr)) {
        print_line(std::string("nex-test: error cannot read ") + script_path);
        return;
    }
    const GText body(read);
    webkit_web_view_call_async_javascript_function(
        w.view, body.get(), -1, nullptr, nullptr, nullptr, nullptr,
        [](GObject* view, GAsyncResult* result, gpointer) {
            GError* failed = nullptr;
            const ObjectRef<JSCValue> value(webkit_web_view_call_async_javascript_function_finish(
                WEBKIT_WEB_VIEW(view), result, &failed));
            const ErrorOwner error(failed);
            if (!value) {
                print_line(std::string("nex-test: error ") + error->message);
                return;
            }
            const GText json(jsc_value_to_json(value.get(), 0));
            print_line(std::string("nex-test: result ") + (json ? json.get() : "null"));
        },
        nullptr);
}
#else
void GtkShell::run_test_hook(Window&) {}
#endif

}  // namespace

std::optional<std::string> run(const AppConfig& config, CommandHandler handler,
                               std::function<void(Shell&)> setup) {
    // Worker threads may still hold the shell after the loop ended; it stays valid (and answers
    // that it has ended) until the process ends, so it is never destroyed.
    auto* shell = new GtkShell(std::move(handler));
    if (std::optional<std::string> error = shell->build(config)) return error;
    shell->run_loop(setup);
    return std::nullopt;
}

}  // namespace nex::shell
