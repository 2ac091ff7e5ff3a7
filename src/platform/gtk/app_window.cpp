/*
 * One top-level GTK window holding one WebKit view, with its geometry and state remembered under
 * its label. The constructor builds both, connects the signals, applies the configuration and then
 * any stored record, and finally loads the page. Moves are recorded as they happen, and a full
 * snapshot is taken before the window closes. Sizes are kept in logical pixels and positions in
 * physical ones, so positions are converted with the monitor scale both ways. Once GTK destroys
 * the window both widget pointers are null, and the public methods do nothing.
 */
#include "platform/gtk/app_window.h"

#include <cmath>
#include <vector>

namespace pdv::platform::gtk {

namespace {

// A monitor's rectangle in physical pixels, with the scale that leads back to GTK's logical ones.
struct monitor_area {
  store::screen_rect physical;
  int scale = 1;
};

std::vector<monitor_area> connected_monitors() {
  std::vector<monitor_area> areas;
  GdkDisplay* display = gdk_display_get_default();
  // Without a display the loop never runs, and with an empty list no stored position is restored.
  for (int i = 0; display && i < gdk_display_get_n_monitors(display); ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, i);
    GdkRectangle g;
    gdk_monitor_get_geometry(monitor, &g);
    const int scale = std::max(1, gdk_monitor_get_scale_factor(monitor));
    // GDK reports logical pixels: a 1280x720 monitor at x 1280 with scale 2 becomes 2560x1440 at x
    // 2560.
    areas.push_back({{g.x * scale, g.y * scale, g.width * scale, g.height * scale}, scale});
  }
  return areas;
}

}  // namespace

app_window::app_window(const window_config& config, const std::string& uri, const view_setup& setup,
                       store::window_state_store& states,
                       std::function<void(app_window&)> on_destroyed)
    : m_label(config.label), m_states(states), m_on_destroyed(std::move(on_destroyed)) {
  m_window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_role(m_window, m_label.c_str());
  if (config.title) gtk_window_set_title(m_window, config.title->c_str());

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // A related view takes its context and automation flag from the view it is related to.
  m_view = WEBKIT_WEB_VIEW(
      setup.related
          ? g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", setup.related,
                         "user-content-manager", content, nullptr)
          : g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", setup.context, "user-content-manager",
                         content, "is-controlled-by-automation", setup.automation, nullptr));
  WebKitSettings* settings = webkit_web_view_get_settings(m_view);
  // A terminal of forms and lists needs no GPU compositing: software drawing saves about 55 MB
  // across the processes and avoids the blank windows some GPU drivers give WebKitGTK.
  webkit_settings_set_hardware_acceleration_policy(settings,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  if (setup.automation || g_getenv("PDV_PAGE_CONSOLE")) {
    // Driven runs (and PDV_PAGE_CONSOLE=1, for the start-up benchmark) keep the page's developer
    // log with the host's.
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
  }
  // Runs before the page is loaded, so whatever it hooks to the view or content manager is in
  // place when the first script runs.
  if (setup.attach) setup.attach(m_view, content);
  g_object_unref(content);  // the view keeps its own reference
  gtk_container_add(GTK_CONTAINER(m_window), GTK_WIDGET(m_view));

  // Connected ahead of apply(), so the state changes it asks for reach on_state_changed, which
  // keeps m_fullscreen current.
  g_signal_connect(m_window, "configure-event", G_CALLBACK(on_configure), this);
  g_signal_connect(m_window, "window-state-event", G_CALLBACK(on_state_changed), this);
  g_signal_connect(m_window, "delete-event", G_CALLBACK(on_delete), this);
  g_signal_connect(m_window, "destroy", G_CALLBACK(on_destroy), this);
  g_signal_connect(m_view, "close", G_CALLBACK(on_view_close), this);

  apply(config, m_states.find(m_label));
  webkit_web_view_load_uri(m_view, uri.c_str());
}

app_window::~app_window() {
  // Null when GTK has already destroyed the window. Otherwise the handlers go first: destroying
  // with them connected would run on_destroy, and through it the owner's callback, on an object
  // being destructed. No state is recorded on this path.
  if (m_window) {
    g_signal_handlers_disconnect_by_data(m_window, this);
    g_signal_handlers_disconnect_by_data(m_view, this);
    gtk_widget_destroy(GTK_WIDGET(m_window));
  }
}

void app_window::apply(const window_config& config, const store::window_record* record) {
  gtk_window_set_default_size(m_window, config.width, config.height);
  if (config.min_width > 0 || config.min_height > 0) {
    GdkGeometry hints{};
    hints.min_width = config.min_width;
    hints.min_height = config.min_height;
    gtk_window_set_geometry_hints(m_window, nullptr, &hints, GDK_HINT_MIN_SIZE);
  }
  if (config.centered) gtk_window_set_position(m_window, GTK_WIN_POS_CENTER);
  gtk_window_set_decorated(m_window, config.decorated);
  if (config.maximized) gtk_window_maximize(m_window);
  bool visible = config.visible;

  // The stored record is applied over the configuration; a zero or negative width or height leaves
  // the configured size.
  if (record) {
    if (record->width > 0 && record->height > 0) {
      gtk_window_set_default_size(m_window, static_cast<int>(std::lround(record->width)),
                                  static_cast<int>(std::lround(record->height)));
    }
    // Monitors are tested one at a time because the matching one supplies the scale. When none
    // contains the position, for example after a screen was unplugged, the configured placement
    // stays.
    for (const auto& monitor : connected_monitors()) {
      if (store::position_on_monitors(*record, {monitor.physical})) {
        // Clears the centring set above, so that the stored position decides. A stored x of 3000
        // on a monitor with scale 2 moves the window to 1500.
        gtk_window_set_position(m_window, GTK_WIN_POS_NONE);
        gtk_window_move(m_window, record->x / monitor.scale, record->y / monitor.scale);
        break;
      }
    }
    // Both directions are requested, since the configuration may have maximized a window that was
    // last left unmaximized.
    record->maximized ? gtk_window_maximize(m_window) : gtk_window_unmaximize(m_window);
    gtk_window_set_decorated(m_window, record->decorated);
    record->fullscreen ? gtk_window_fullscreen(m_window) : gtk_window_unfullscreen(m_window);
    visible = record->visible;
  }
  // Showing a window does not show its child, so the view is shown even for a hidden window;
  // show() later needs only the window. The window comes last, with its geometry already set.
  gtk_widget_show(GTK_WIDGET(m_view));
  if (visible) gtk_widget_show(GTK_WIDGET(m_window));
}

void app_window::show() {
  if (!m_window) return;
  gtk_widget_show(GTK_WIDGET(m_window));
  gtk_window_present(m_window);
}

void app_window::close() {
  if (!m_window) return;
  // Must come before the destroy: gtk_widget_destroy emits no delete-event, so on_delete will not
  // record, and afterwards there is no window to read.
  record_state();
  gtk_widget_destroy(GTK_WIDGET(m_window));
}

void app_window::record_state() {
  if (m_window) m_states.record_snapshot(m_label, snapshot());
}

// Needs a live m_window; record_state checks that.
store::window_snapshot app_window::snapshot() const {
  store::window_snapshot s;
  s.maximized = gtk_window_is_maximized(m_window);
  // GTK 3 has no getter for fullscreen, so the value tracked from window-state events is used.
  s.fullscreen = m_fullscreen;
  s.decorated = gtk_window_get_decorated(m_window);
  s.visible = gtk_widget_get_visible(GTK_WIDGET(m_window));
  int width = 0, height = 0, x = 0, y = 0;
  gtk_window_get_size(m_window, &width, &height);  // already in logical pixels
  gtk_window_get_position(m_window, &x, &y);
  const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(m_window));
  s.width = width;
  s.height = height;
  // Only the position is scaled: a window of 800x600 at (100, 50) on scale 2 is stored as 800x600
  // at (200, 100), which apply() divides back.
  s.x = x * scale;
  s.y = y * scale;
  return s;
}

gboolean app_window::on_configure(GtkWidget*, GdkEventConfigure*, gpointer self) {
  auto* w = static_cast<app_window*>(self);
  int x = 0, y = 0;
  gtk_window_get_position(w->m_window, &x, &y);
  const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(w->m_window));
  const auto* recorded = w->m_states.find(w->m_label);
  // Configure events also arrive for resizes, so a position equal to the recorded one is not
  // recorded again.
  if (!recorded || recorded->x != x * scale || recorded->y != y * scale) {
    w->m_states.record_move(w->m_label, x * scale, y * scale);
  }
  return FALSE;
}

gboolean app_window::on_state_changed(GtkWidget*, GdkEventWindowState* event, gpointer self) {
  static_cast<app_window*>(self)->m_fullscreen =
      (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  return FALSE;
}

gboolean app_window::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
  // The last moment the widgets can still be read when the window is closed from its frame.
  static_cast<app_window*>(self)->record_state();
  return FALSE;  // let GTK destroy it
}

void app_window::on_destroy(GtkWidget*, gpointer self) {
  auto* w = static_cast<app_window*>(self);
  // Cleared before the callback, so an owner that deletes this object there does not destroy the
  // window twice. The callback comes last, as `w` may be gone after it.
  w->m_window = nullptr;
  w->m_view = nullptr;
  if (w->m_on_destroyed) w->m_on_destroyed(*w);
}

void app_window::on_view_close(WebKitWebView*, gpointer self) {
  // Page script closing its own window arrives here, and close() records the state as the frame's
  // button does.
  static_cast<app_window*>(self)->close();
}

}  // namespace pdv::platform::gtk
