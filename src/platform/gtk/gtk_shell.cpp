// The Linux shell: a GtkApplication (one terminal per user) with GTK 3 windows and WebKitGTK views.
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "bridge/app_origin.h"
#include "platform/gtk/app_window.h"
#include "platform/gtk/automation.h"
#include "platform/gtk/bridge_binding.h"
#include "platform/gtk/folder_dialog.h"
#include "platform/gtk/gobject_ptr.h"
#include "platform/gtk/message_dialog.h"
#include "platform/gtk/navigation_policy.h"
#include "platform/gtk/page_recovery.h"
#include "platform/gtk/tray_icon.h"
#include "platform/gtk/ui_scheme.h"
#include "platform/gtk/web_context.h"
#include "platform/gtk/window_icon.h"
#include "platform/main_loop.h"
#include "platform/shell.h"

namespace pdv::platform {

namespace {

using gtk::gobject_ptr;

class gtk_shell final : public shell {
 public:
  gtk_shell(shell_options options, int& argc, char**& argv)
      : m_options(std::move(options)), m_argc(&argc), m_argv(&argv) {}

  ~gtk_shell() override {
    m_recovery.reset();
    m_windows.clear();
    m_tray.reset();
  }

  result<bool> claim_instance() override {
    // The views draw without GPU compositing (app_window.cpp), so WebKit never passes frames as
    // DMA-BUFs; left enabled, its DMA-BUF renderer still sets up EGL and GLES at start to probe the
    // GPU, which costs about 4 MB in this process. Set before GTK and WebKit start, so WebKit's own
    // processes inherit it too; WEBKIT_DISABLE_DMABUF_RENDERER=0 in the environment keeps it on.
    g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
    // The pages run JavaScript's interpreter only, as browsers' lockdown modes do: forms and lists
    // need no compiled code, and the compilers' code, their work memory and the executable pages
    // cost the web process about 8 MB. Inherited the same way; JSC_useJIT=1 brings them back.
    g_setenv("JSC_useJIT", "0", FALSE);
    if (!m_options.window_class.empty()) {
      g_set_prgname(m_options.window_class.c_str());
      gdk_set_program_class(m_options.window_class.c_str());
    }
    // Opened here rather than by GtkApplication's start-up, which would end the process at once.
    if (!gtk_init_check(m_argc, m_argv)) return fail("cannot open the display");
    const auto flags = m_options.unique ? G_APPLICATION_DEFAULT_FLAGS : G_APPLICATION_NON_UNIQUE;
    m_app.reset(gtk_application_new(m_options.application_id.c_str(), flags));
    GError* error = nullptr;
    // Without a session bus at all GLib registers nothing and the terminal runs alone.
    if (!g_application_register(G_APPLICATION(m_app.get()), nullptr, &error)) {
      std::string text = std::string("cannot register on the session bus: ") + error->message;
      g_error_free(error);
      return fail(std::move(text));
    }
    if (!g_application_get_is_remote(G_APPLICATION(m_app.get()))) return true;
    // This user's terminal runs already: running a remote application asks it to activate (come
    // to the front) and returns once the message has left.
    char* no_arguments[] = {(*m_argv)[0], nullptr};
    g_application_run(G_APPLICATION(m_app.get()), 1, no_arguments);
    return false;
  }

  status run(const std::vector<window_config>& windows, const bridge::command_table& commands,
             store::window_state_store& states) override {
    if (!m_app) return fail("the application was not registered");
    gobject_ptr<WebKitWebContext> context(
        gtk::make_web_context(m_options.web_data_dir, m_options.web_cache_dir));
    gtk::register_ui_scheme(context.get(), m_options.content_policy);
    if (m_options.automation) {
      gtk::enable_automation(context.get(), [this]() -> WebKitWebView* {
        auto* main = find("main");
        return main ? main->view() : nullptr;
      });
    }
    m_setup.context = context.get();
    m_setup.automation = m_options.automation;
    m_setup.attach = [this, &commands](WebKitWebView* view, WebKitUserContentManager* content) {
      watch_page_reports(view, content);
      gtk::bind_bridge(view, content, commands, m_options.extra_origins);
      gtk::keep_on_app_origin(view, m_options.extra_origins);
    };
    m_configs = &windows;
    m_states = &states;
    const gulong activated =
        g_signal_connect(m_app.get(), "activate", G_CALLBACK(on_activate), this);

    const guint stops[] = {g_unix_signal_add(SIGTERM, on_stop_signal, m_app.get()),
                           g_unix_signal_add(SIGINT, on_stop_signal, m_app.get()),
                           g_unix_signal_add(SIGHUP, on_stop_signal, m_app.get())};
    // The command line was read before (app/command_line.cpp): GApplication sees none of it.
    char* no_arguments[] = {(*m_argv)[0], nullptr};
    const int ran = g_application_run(G_APPLICATION(m_app.get()), 1, no_arguments);
    for (guint id : stops) g_source_remove(id);
    g_signal_handler_disconnect(m_app.get(), activated);
    if (m_after_splash) g_source_remove(m_after_splash);
    m_after_splash = 0;

    for (auto& window : m_windows) window->record_state();
    m_recovery.reset();
    m_windows.clear();
    m_tray.reset();
    m_configs = nullptr;
    m_states = nullptr;
    if (ran != 0) return fail("the event loop ended with status " + std::to_string(ran));
    return ok();
  }

  bool close_window(std::string_view label) override {
    // The page asks for this at the end of every start of its own, also after a new load.
    if (label == "splashscreen" && m_recovery) m_recovery->page_ready();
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
  static gboolean on_stop_signal(gpointer app) {
    g_application_quit(G_APPLICATION(app));
    return G_SOURCE_CONTINUE;
  }

  // The first activation opens the windows; a later one comes from another launch by the same
  // user, and brings this terminal to the front instead.
  static void on_activate(GApplication*, gpointer self) {
    auto* shell = static_cast<gtk_shell*>(self);
    if (shell->m_opened) {
      shell->raise();
      return;
    }
    shell->m_opened = true;
    shell->open_windows();
  }

  void open_windows() {
    for (const auto& config : *m_configs) {
      const std::string uri =
          config.url ? *config.url : std::string(bridge::app_origin) + "/" + config.page;
      // Each view gets a web process of its own. Sharing one with the splash let WebKit, under
      // a heavy load, swap the main page's first navigation into a new process (the shared one
      // had already committed the splash's page), where the page loaded but its script never
      // ran: about one start in eighty. The splash's process ends when the splash closes.
      m_setup.related = nullptr;
      m_windows.push_back(std::make_unique<gtk::app_window>(
          config, uri, m_setup, *m_states, [this](gtk::app_window& closed) { on_closed(closed); }));
      gtk_window_set_application(m_windows.back()->window(), m_app.get());
      if (config.label == "main") watch_main_page(m_windows.back()->view(), uri);
      if (config.label == "splashscreen") watch_splash_page(m_windows.back()->view(), uri);
    }
    // Named and drawn as the desktop entry says, so the desktop files the windows under it. Set
    // once the main view is loading (the icon theme takes a moment to read); GTK gives it to the
    // windows that exist already.
    gtk::set_default_window_icon(m_options.icon_name, m_options.icon_resource);
    // The translucent window background is a macOS effect; there is nothing to set up here.
    if (!m_options.tray_icon_resource.empty()) {
      m_tray = std::make_unique<gtk::tray_icon>(m_options.tray_icon_resource);
    }
  }

  // Any call from a view's page to the host tells that its script runs. Connected before the
  // bridge's own handler, which ends the signal's emission.
  void watch_page_reports(WebKitWebView* view, WebKitUserContentManager* content) {
    struct watch {
      gtk_shell* shell;
      WebKitWebView* view;
    };
    g_signal_connect_data(
        content, "script-message-with-reply-received::pdv",
        G_CALLBACK(+[](WebKitUserContentManager*, JSCValue*, WebKitScriptMessageReply*,
                       gpointer data) -> gboolean {
          auto* w = static_cast<watch*>(data);
          if (w->shell->m_recovery && w->view == w->shell->m_main_view) {
            w->shell->m_recovery->page_reported();
          }
          return FALSE;
        }),
        new watch{this, view}, [](gpointer data, GClosure*) { delete static_cast<watch*>(data); },
        GConnectFlags(0));
  }

  // The main page is loaded again when its web process ends or it never starts; the splash says
  // so while it waits, and when the tries run out the operator is told to start the terminal
  // again, with the support log's place.
  void watch_main_page(WebKitWebView* view, const std::string& uri) {
    m_main_view = view;
    gtk::page_recovery::hooks on;
    on.retrying = [this](int attempt, int tries) {
      g_message("the splash says the interface is opened again (%d of %d)", attempt, tries);
      show_on_splash("?retry=" + std::to_string(attempt) + "&of=" + std::to_string(tries));
    };
    on.gave_up = [this] { tell_interface_failed(); };
    m_recovery = std::make_unique<gtk::page_recovery>(view, uri,
                                                      gtk::recovery_limits_from_environment(), on);
  }

  // A splash whose web process ends shows its page again, with what it was showing.
  void watch_splash_page(WebKitWebView* view, const std::string& uri) {
    m_splash_uri = uri;
    g_signal_connect(
        view, "web-process-terminated",
        G_CALLBACK(+[](WebKitWebView* splash, WebKitWebProcessTerminationReason, gpointer self) {
          auto* shell = static_cast<gtk_shell*>(self);
          g_warning("the splash page's web process ended: showing it again");
          webkit_web_view_load_uri(splash, shell->splash_address().c_str());
        }),
        this);
  }

  std::string splash_address() const { return m_splash_uri + m_splash_query; }

  // Loads the splash page with `query`, which tells it what to say.
  void show_on_splash(std::string query) {
    m_splash_query = std::move(query);
    if (auto* splash = find("splashscreen")) {
      webkit_web_view_load_uri(splash->view(), splash_address().c_str());
    }
  }

  void tell_interface_failed() {
    gchar* log = g_uri_escape_string(m_options.support_log_path.c_str(), nullptr, FALSE);
    g_message("the splash says the interface cannot be opened");
    show_on_splash(std::string("?failed=1&log=") + log);
    g_free(log);
    message_box box;
    box.title = "Não foi possível abrir a interface.";
    box.message =
        "Feche e abra o PDV novamente.\n\nRegistro de suporte: " + m_options.support_log_path;
    box.kind = "error";
    box.button = "Fechar o PDV";
    auto* over = find("main");
    if (!over || !over->is_visible()) over = find("splashscreen");
    gtk::show_message_dialog(over ? over->window() : nullptr, box, [this] {
      g_message("the interface could not be opened: its dialog closed, the terminal ends");
      g_application_quit(G_APPLICATION(m_app.get()));
    });
  }

  void on_closed(gtk::app_window& closed) {
    // Closing the main window ends the application.
    if (closed.label() == "main") g_application_quit(G_APPLICATION(m_app.get()));
    if (closed.label() == "splashscreen" && m_options.after_splash && !m_after_splash) {
      m_after_splash = g_idle_add_full(
          G_PRIORITY_LOW,
          [](gpointer self) -> gboolean {
            auto* shell = static_cast<gtk_shell*>(self);
            shell->m_after_splash = 0;
            shell->m_options.after_splash();
            return G_SOURCE_REMOVE;
          },
          this, nullptr);
    }
  }

  // The main window once it is shown, the splash window before that.
  void raise() {
    auto* target = find("main");
    if (!target || !target->is_visible()) {
      if (auto* splash = find("splashscreen")) target = splash;
    }
    if (!target) return;
    target->show();
    g_message("another launch: the %s window was raised", target->label().c_str());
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
  gobject_ptr<GtkApplication> m_app;
  gtk::view_setup m_setup;
  const std::vector<window_config>* m_configs = nullptr;
  store::window_state_store* m_states = nullptr;
  bool m_opened = false;
  guint m_after_splash = 0;
  WebKitWebView* m_main_view = nullptr;
  std::string m_splash_uri;
  std::string m_splash_query;  // what the splash page is told, "?retry=1&of=3"
  std::vector<std::unique_ptr<gtk::app_window>> m_windows;
  std::unique_ptr<gtk::tray_icon> m_tray;
  std::unique_ptr<gtk::page_recovery> m_recovery;  // declared last: watches a window's view
};

}  // namespace

std::unique_ptr<shell> make_shell(shell_options options, int& argc, char**& argv) {
  return std::make_unique<gtk_shell>(std::move(options), argc, argv);
}

}  // namespace pdv::platform
