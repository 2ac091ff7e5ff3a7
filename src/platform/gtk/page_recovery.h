// Keeps the main view's page alive: a web process that ends, a page that stops answering, or a
// page that loads but whose script never calls the host gets the page loaded again, a bounded
// number of times in a row.
#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>

namespace pdv::platform::gtk {

struct recovery_limits {
  int tries = 3;  // loads again in a row before giving up
  // A page whose script has not called the host by then is loaded again (ms from the start of
  // its load). Under a heavy load a healthy page calls within about a second.
  unsigned report_ms = 10000;
  // A web process that WebKit reports as not answering for this long is ended and loaded again.
  unsigned unresponsive_ms = 10000;
};

// The limits above, each replaced by PDV_START_TRIES, PDV_START_REPORT_MS or
// PDV_START_UNRESPONSIVE_MS when set to a positive number (tests shorten them).
recovery_limits recovery_limits_from_environment();

class page_recovery {
 public:
  struct hooks {
    // The page is being loaded again: try `attempt` of `tries` (from 1).
    std::function<void(int attempt, int tries)> retrying;
    // The last try failed too.
    std::function<void()> gave_up;
  };

  // Watches `view` (holding a reference), which is loading `uri`.
  page_recovery(WebKitWebView* view, std::string uri, recovery_limits limits, hooks on);
  ~page_recovery();
  page_recovery(const page_recovery&) = delete;
  page_recovery& operator=(const page_recovery&) = delete;

  // The page's script called the host: it runs.
  void page_reported();
  // The page finished its start (the splash phase ended): the tries start again from none.
  void page_ready();

 private:
  static void on_terminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self);
  static void on_responsive_changed(GObject*, GParamSpec*, gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent, gpointer self);

  void load_again(const std::string& why);
  void arm_report_watch();
  void stop_timer(guint& id);

  WebKitWebView* m_view;
  std::string m_uri;
  recovery_limits m_limits;
  hooks m_on;
  int m_tries = 0;
  bool m_reported = false;
  bool m_gave_up = false;
  guint m_report_watch = 0;
  guint m_unresponsive_watch = 0;
};

}  // namespace pdv::platform::gtk
