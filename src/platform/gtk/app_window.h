// One application window: a GtkWindow holding a web view, with its state recorded and restored.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <string>

#include "platform/window_config.h"
#include "store/window_state.h"

namespace pdv::platform::gtk {

// What a new window's web view is made with.
struct view_setup {
  WebKitWebContext* context = nullptr;
  // A view whose web process the new one shares (none: a process of its own).
  WebKitWebView* related = nullptr;
  bool automation = false;
  // Called once the view exists, before its page loads (bridge, navigation policy).
  std::function<void(WebKitWebView*, WebKitUserContentManager*)> attach;
};

class app_window {
 public:
  // Creates the window from `config`, restores `states`' record for its label, loads `uri`.
  // `on_destroyed` runs when the toplevel goes away, however it was closed.
  app_window(const window_config& config, const std::string& uri, const view_setup& setup,
             store::window_state_store& states, std::function<void(app_window&)> on_destroyed);
  ~app_window();
  app_window(const app_window&) = delete;
  app_window& operator=(const app_window&) = delete;

  const std::string& label() const { return m_label; }
  bool is_open() const { return m_window != nullptr; }
  bool is_visible() const { return m_window && gtk_widget_get_visible(GTK_WIDGET(m_window)); }
  GtkWindow* window() const { return m_window; }
  WebKitWebView* view() const { return m_view; }

  void show();
  // Records the window's state and destroys it.
  void close();
  // Records the window's state (closing, or the application exiting).
  void record_state();

 private:
  static gboolean on_configure(GtkWidget*, GdkEventConfigure*, gpointer self);
  static gboolean on_state_changed(GtkWidget*, GdkEventWindowState*, gpointer self);
  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
  static void on_destroy(GtkWidget*, gpointer self);
  static void on_view_close(WebKitWebView*, gpointer self);

  void apply(const window_config& config, const store::window_record* record);
  store::window_snapshot snapshot() const;

  std::string m_label;
  GtkWindow* m_window = nullptr;
  WebKitWebView* m_view = nullptr;
  bool m_fullscreen = false;
  store::window_state_store& m_states;
  std::function<void(app_window&)> m_on_destroyed;
};

}  // namespace pdv::platform::gtk
