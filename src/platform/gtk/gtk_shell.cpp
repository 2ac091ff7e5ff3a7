// The Linux shell: GTK 3 windows with WebKitGTK views.
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <csignal>
#include <memory>
#include <vector>

#include "bridge/app_origin.h"
#include "platform/gtk/app_window.h"
#include "platform/gtk/automation.h"
#include "platform/gtk/bridge_binding.h"
#include "platform/gtk/folder_dialog.h"
#include "platform/gtk/gobject_ptr.h"
#include "platform/gtk/message_dialog.h"
#include "platform/gtk/navigation_policy.h"
#include "platform/gtk/tray_icon.h"
#include "platform/gtk/ui_scheme.h"
#include "platform/main_loop.h"
#include "platform/shell.h"

namespace pdv::platform {

namespace {

class gtk_shell final : public shell {
 public:
  gtk_shell(shell_options options, int& argc, char**& argv)
      : m_options(std::move(options)), m_argc(&argc), m_argv(&argv) {}

  ~gtk_shell() override { m_windows.clear(); }

  status run(const std::vector<window_config>& windows, const bridge::command_table& commands,
             store::window_state_store& states) override {
    // The views draw without GPU compositing (app_window.cpp), so WebKit never passes frames as
    // DMA-BUFs; left enabled, its DMA-BUF renderer still sets up EGL and GLES at start to probe the
    // GPU, which costs about 4 MB in this process. Set before GTK and WebKit start, so WebKit's own
    // processes inherit it too; WEBKIT_DISABLE_DMABUF_RENDERER=0 in the environment keeps it on.
    g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
    if (!gtk_init_check(m_argc, m_argv)) return fail("cannot open the display");
    gtk::gobject_ptr<WebKitWebContext> context(make_context());
    gtk::register_ui_scheme(context.get());
    if (m_options.automation) {
      gtk::enable_automation(context.get(), [this]() -> WebKitWebView* {
        auto* main = find("main");
        return main ? main->view() : nullptr;
      });
    }

    gtk::view_setup setup;
    setup.context = context.get();
    setup.automation = m_options.automation;
    setup.attach = [this, &commands](WebKitWebView* view, WebKitUserContentManager* content) {
      gtk::bind_bridge(view, content, commands, m_options.extra_origins);
      gtk::keep_on_app_origin(view, m_options.extra_origins);
    };
    for (const auto& config : windows) {
      const std::string uri =
          config.url ? *config.url : std::string(bridge::app_origin) + "/" + config.page;
      m_windows.push_back(std::make_unique<gtk::app_window>(config, uri, setup, states,
                                                            [](gtk::app_window& closed) {
                                                              // Closing the main window ends the
                                                              // application.
                                                              if (closed.label() == "main")
                                                                gtk_main_quit();
                                                            }));
    }
    // The translucent window background is a macOS effect; there is nothing to set up here.
    std::unique_ptr<gtk::tray_icon> tray;
    if (!m_options.tray_icon_resource.empty()) {
      tray = std::make_unique<gtk::tray_icon>(m_options.tray_icon_resource);
    }

    const guint stops[] = {g_unix_signal_add(SIGTERM, on_stop_signal, nullptr),
                           g_unix_signal_add(SIGINT, on_stop_signal, nullptr),
                           g_unix_signal_add(SIGHUP, on_stop_signal, nullptr)};
    gtk_main();
    for (guint id : stops) g_source_remove(id);

    for (auto& window : m_windows) window->record_state();
    m_windows.clear();
    return ok();
  }

  bool close_window(std::string_view label) override {
    auto* window = find(label);
    if (!window) return false;
    window->close();
    return true;
  }

  bool show_window(std::string_view label) override {
    auto* window = find(label);
    if (!window) return false;
    window->show();
    return true;
  }

  void post(std::function<void()> task) override { post_to_main_loop(std::move(task)); }

  bool show_message(const message_box& box, std::function<void()> closed) override {
    auto* main = find("main");
    if (!main) return false;
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(main->view()));
    gtk::show_message_dialog(GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr, box,
                             std::move(closed));
    return true;
  }

  bool choose_folder(const std::string& title,
                     std::function<void(std::optional<std::string>)> chosen) override {
    auto* main = find("main");
    if (!main) return false;
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(main->view()));
    gtk::show_folder_dialog(GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr, title,
                            std::move(chosen));
    return true;
  }

 private:
  static gboolean on_stop_signal(gpointer) {
    gtk_main_quit();
    return G_SOURCE_CONTINUE;
  }

  WebKitWebContext* make_context() const {
    if (m_options.web_data_dir.empty())
      return WEBKIT_WEB_CONTEXT(g_object_ref(webkit_web_context_get_default()));
    gtk::gobject_ptr<WebKitWebsiteDataManager> data(webkit_website_data_manager_new(
        "base-data-directory", m_options.web_data_dir.c_str(), "base-cache-directory",
        m_options.web_cache_dir.c_str(), nullptr));
    return WEBKIT_WEB_CONTEXT(
        g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data.get(), nullptr));
  }

  gtk::app_window* find(std::string_view label) {
    for (auto& window : m_windows) {
      if (window->label() == label && window->is_open()) return window.get();
    }
    return nullptr;
  }

  shell_options m_options;
  int* m_argc;
  char*** m_argv;
  std::vector<std::unique_ptr<gtk::app_window>> m_windows;
};

}  // namespace

std::unique_ptr<shell> make_shell(shell_options options, int& argc, char**& argv) {
  return std::make_unique<gtk_shell>(std::move(options), argc, argv);
}

}  // namespace pdv::platform
