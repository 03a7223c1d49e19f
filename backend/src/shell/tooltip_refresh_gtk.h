// A web view's tooltip kept true to what lies under a pointer at rest.
#pragma once

#include <webkit2/webkit2.h>

namespace nex::shell {

/// WebKit looks for a title only as the pointer moves: when the element under a resting pointer
/// goes (a dialog closes, a row is removed), its tooltip would stay on screen. While the view
/// offers a tooltip, this lets WebKit look again now and then, as if the pointer had moved to
/// where it is.
class TooltipRefresh {
public:
    explicit TooltipRefresh(WebKitWebView* view);
    ~TooltipRefresh();
    TooltipRefresh(const TooltipRefresh&) = delete;
    TooltipRefresh& operator=(const TooltipRefresh&) = delete;

private:
    static void on_has_tooltip(GObject*, GParamSpec*, gpointer data);
    static gboolean on_tick(gpointer data);
    void look_again() const;

    WebKitWebView* view_;
    gulong handler_ = 0;
    guint timer_ = 0;
};

}  // namespace nex::shell
