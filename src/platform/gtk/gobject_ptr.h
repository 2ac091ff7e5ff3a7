// Owning holders for GObjects and other GLib-counted handles.
#pragma once

#include <glib-object.h>

#include <memory>

namespace pdv::platform::gtk {

struct gobject_unref {
  void operator()(gpointer object) const {
    if (object) g_object_unref(object);
  }
};

// Owns one reference to a GObject.
template <class T>
using gobject_ptr = std::unique_ptr<T, gobject_unref>;

}  // namespace pdv::platform::gtk
