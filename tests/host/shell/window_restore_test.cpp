// Real windows under a display: recorded state is given back at creation, and a position off
// every monitor is left to the system while the size is kept.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "platform/gtk/app_window.h"

namespace {

void settle() {
  for (int i = 0; i < 50; ++i) {
    while (gtk_events_pending()) gtk_main_iteration();
    g_usleep(10000);
  }
}

struct restore_case {
  const char* note;
  std::int32_t x, y;
  bool position_applied;
};

TEST(window_restore, size_always_position_only_on_a_monitor) {
  if (!gtk_init_check(nullptr, nullptr))
    GTEST_SKIP() << "no display: run under scripts/session-run";
  const restore_case cases[] = {{"on the monitor", 100, 120, true},
                                {"off every monitor", 50000, 40000, false}};
  for (const auto& c : cases) {
    pdv::store::window_state_store states;
    states.record_snapshot("w", {false, false, true, true, 900, 700, c.x, c.y});
    pdv::platform::window_config config;
    config.label = "w";
    config.visible = false;  // the record says visible
    pdv::platform::gtk::view_setup setup;
    setup.context = webkit_web_context_get_default();
    pdv::platform::gtk::app_window window(config, "about:blank", setup, states, nullptr);
    settle();

    GtkWindow* toplevel = GTK_WINDOW(gtk_widget_get_toplevel(GTK_WIDGET(window.view())));
    EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(toplevel))) << c.note;
    int width = 0, height = 0, x = 0, y = 0;
    gtk_window_get_size(toplevel, &width, &height);
    gtk_window_get_position(toplevel, &x, &y);
    EXPECT_EQ(width, 900) << c.note;
    EXPECT_EQ(height, 700) << c.note;
    EXPECT_EQ(x == c.x && y == c.y, c.position_applied) << c.note << " at " << x << "," << y;
    if (!c.position_applied) {
      GdkRectangle area;
      gdk_monitor_get_geometry(gdk_display_get_monitor(gdk_display_get_default(), 0), &area);
      EXPECT_LT(x, area.x + area.width) << c.note;
      EXPECT_LT(y, area.y + area.height) << c.note;
    }

    // Closing records the window as it is now.
    window.close();
    const auto* recorded = states.find("w");
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(recorded->width, 900);
    EXPECT_TRUE(recorded->visible);
    EXPECT_FALSE(window.is_open());
  }
}

}  // namespace
