// Owners of GLib, GTK and WebKit handles: each releases its handle exactly once, when it goes.
#pragma once

#include <glib-object.h>

#include <memory>

namespace nex::shell {

template <auto Release>
struct Releaser {
    template <class T>
    void operator()(T* handle) const {
        Release(handle);
    }
};

/// A handle that `Release` gives back when the owner goes.
template <class T, auto Release>
using Owned = std::unique_ptr<T, Releaser<Release>>;

/// One reference to a GObject, dropped when the owner goes.
template <class T>
using ObjectRef = Owned<T, g_object_unref>;

/// Text that GLib allocated.
using GText = Owned<gchar, g_free>;

using ErrorOwner = Owned<GError, g_error_free>;

}  // namespace nex::shell
