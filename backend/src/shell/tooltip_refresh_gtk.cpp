#include "shell/tooltip_refresh_gtk.h"

namespace nex::shell {
namespace {

// Soon enough after an element goes that a person does not read its tooltip as still meant.
constexpr guint kLookAgainMs = 250;

constexpr auto kButtons = static_cast<GdkModifierType>(
    GDK_BUTTON1_MASK | GDK_BUTTON2_MASK | GDK_BUTTON3_MASK | GDK_BUTTON4_MASK | GDK_BUTTON5_MASK);

}  // namespace

TooltipRefresh::TooltipRefresh(WebKitWebView* view) : view_(WEBKIT_WEB_VIEW(g_object_ref(view))) {
    handler_ = g_signal_connect(view_, "notify::has-tooltip", G_CALLBACK(on_has_tooltip), this);
}

TooltipRefresh::~TooltipRefresh() {
    if (timer_ != 0) g_source_remove(timer_);
    g_signal_handler_disconnect(view_, handler_);
    g_object_unref(view_);
}

void TooltipRefresh::on_has_tooltip(GObject*, GParamSpec*, gpointer data) {
    auto* self = static_cast<TooltipRefresh*>(data);
    if (self->timer_ == 0 && gtk_widget_get_has_tooltip(GTK_WIDGET(self->view_))) {
        self->timer_ = g_timeout_add(kLookAgainMs, on_tick, self);
    }
}

gboolean TooltipRefresh::on_tick(gpointer data) {
    auto* self = static_cast<TooltipRefresh*>(data);
    if (!gtk_widget_get_has_tooltip(GTK_WIDGET(self->view_))) {
        self->timer_ = 0;
        return G_SOURCE_REMOVE;
    }
    self->look_again();
    return G_SOURCE_CONTINUE;
}

// A motion where the pointer rests, given to the view alone: the toolkit's own tooltip handling
// does not see it, WebKit hit-tests again and drops or changes the title it shows.
void TooltipRefresh::look_again() const {
    GtkWidget* widget = GTK_WIDGET(view_);
    GdkWindow* window = gtk_widget_get_window(widget);
    if (window == nullptr) return;
    GdkDevice* pointer =
        gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(window)));
    // Not through another window over ours (a system dialog), nor during a press or a drag.
    GdkWindow* under = gdk_device_get_window_at_position(pointer, nullptr, nullptr);
    if (under == nullptr || gdk_window_get_toplevel(under) != gdk_window_get_toplevel(window))
        return;
    gint x = 0;
    gint y = 0;
    GdkModifierType state{};
    gdk_window_get_device_position(window, pointer, &x, &y, &state);
    if ((state & kButtons) != 0 || x < 0 || y < 0 || x >= gdk_window_get_width(window) ||
        y >= gdk_window_get_height(window)) {
        return;
    }
    GdkEvent* motion = gdk_event_new(GDK_MOTION_NOTIFY);
    motion->motion.window = GDK_WINDOW(g_object_ref(window));
    motion->motion.send_event = TRUE;
    motion->motion.time = GDK_CURRENT_TIME;
    motion->motion.x = x;
    motion->motion.y = y;
    gint root_x = 0;
    gint root_y = 0;
    gdk_window_get_root_coords(window, x, y, &root_x, &root_y);
    motion->motion.x_root = root_x;
    motion->motion.y_root = root_y;
    motion->motion.state = state;
    gdk_event_set_device(motion, pointer);
    gtk_widget_event(widget, motion);
    gdk_event_free(motion);
}

}  // namespace nex::shell
