/*
 * Loads a view's page again when its web process ends, stops answering, or runs a page whose
 * script stays silent. WebKit signals and two GLib timers feed load_again(), which counts the
 * tries and either loads the address anew or gives up for good. A hung process takes a detour: it
 * is terminated first, and the signal for that end brings the new load. page_reported() ends the
 * wait for the script, while page_ready() also clears the count.
 */
#include "platform/gtk/page_recovery.h"

#include <cstdlib>
#include <utility>

namespace pdv::platform::gtk {

namespace {

// The whole text has to be a number above zero: "5" gives 5, while "5s", "0" and "-1" give the
// fallback.
template <typename T>
T positive_from_environment(const char* name, T fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  return (*end == '\0' && value > 0) ? static_cast<T>(value) : fallback;
}

const char* termination_text(WebKitWebProcessTerminationReason reason) {
  switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED:
      return "the web process ended (crashed or killed)";
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
      return "the web process ended: it exceeded its memory limit";
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API:
      return "the web process was ended by the host";
  }
  return "the web process ended";
}

}  // namespace

recovery_limits recovery_limits_from_environment() {
  recovery_limits limits;
  limits.tries = positive_from_environment("PDV_START_TRIES", limits.tries);
  limits.report_ms = positive_from_environment("PDV_START_REPORT_MS", limits.report_ms);
  limits.unresponsive_ms =
      positive_from_environment("PDV_START_UNRESPONSIVE_MS", limits.unresponsive_ms);
  return limits;
}

page_recovery::page_recovery(WebKitWebView* view, std::string uri, recovery_limits limits, hooks on)
    : m_view(WEBKIT_WEB_VIEW(g_object_ref(view))),
      m_uri(std::move(uri)),
      m_limits(limits),
      m_on(std::move(on)) {
  g_signal_connect(m_view, "web-process-terminated", G_CALLBACK(on_terminated), this);
  g_signal_connect(m_view, "notify::is-web-process-responsive", G_CALLBACK(on_responsive_changed),
                   this);
  g_signal_connect(m_view, "load-changed", G_CALLBACK(on_load_changed), this);
  // The first load started before this watch existed.
  arm_report_watch();
}

page_recovery::~page_recovery() {
  // The timers and signal handlers hold a bare `this`, so one left behind would run on a destroyed
  // object. The view is released last because disconnecting still needs it.
  stop_timer(m_report_watch);
  stop_timer(m_unresponsive_watch);
  g_signal_handlers_disconnect_by_data(m_view, this);
  g_object_unref(m_view);
}

void page_recovery::page_reported() {
  // Repeated reports from one load end here; load_again() clears the flag, so the next load has to
  // report for itself.
  if (m_reported) return;
  m_reported = true;
  stop_timer(m_report_watch);
  if (m_tries > 0) g_message("the main page runs after %d new load(s)", m_tries);
}

void page_recovery::page_ready() {
  page_reported();
  // Reporting alone does not clear the count: a page that calls the host and then dies during its
  // start keeps using up tries, so it cannot be reloaded without end.
  m_tries = 0;
}

void page_recovery::on_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                  gpointer self) {
  static_cast<page_recovery*>(self)->load_again(termination_text(reason));
}

void page_recovery::on_responsive_changed(GObject*, GParamSpec*, gpointer self) {
  auto* r = static_cast<page_recovery*>(self);
  if (webkit_web_view_get_is_web_process_responsive(r->m_view)) {
    if (r->m_unresponsive_watch) g_message("the web process answers again");
    r->stop_timer(r->m_unresponsive_watch);
    return;
  }
  g_warning("the web process does not answer; ended in %u ms unless it does",
            r->m_limits.unresponsive_ms);
  r->stop_timer(r->m_unresponsive_watch);
  r->m_unresponsive_watch = g_timeout_add(
      r->m_limits.unresponsive_ms,
      [](gpointer self) -> gboolean {
        auto* r = static_cast<page_recovery*>(self);
        // The source goes away through the return value, so its id is cleared before load_again()
        // could find it and remove it a second time.
        r->m_unresponsive_watch = 0;
        // Ending it emits web-process-terminated, which loads the page again.
        webkit_web_view_terminate_web_process(r->m_view);
        return G_SOURCE_REMOVE;
      },
      r);
}

void page_recovery::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  auto* r = static_cast<page_recovery*>(self);
  // A load that starts before the page has reported gets the full time afresh; after the report,
  // further loads are not timed.
  if (event == WEBKIT_LOAD_STARTED && !r->m_reported) r->arm_report_watch();
}

void page_recovery::arm_report_watch() {
  stop_timer(m_report_watch);
  m_report_watch = g_timeout_add(
      m_limits.report_ms,
      [](gpointer self) -> gboolean {
        auto* r = static_cast<page_recovery*>(self);
        r->m_report_watch = 0;
        if (!webkit_web_view_get_is_web_process_responsive(r->m_view)) {
          webkit_web_view_terminate_web_process(r->m_view);  // loads again once it has ended
        } else {
          r->load_again("the main page loaded but its script never called the host in " +
                        std::to_string(r->m_limits.report_ms) + " ms");
        }
        return G_SOURCE_REMOVE;
      },
      this);
}

// With 3 tries, the first three failures in a row each start a new load, and the fourth finds
// m_tries at 3 and gives up.
void page_recovery::load_again(const std::string& why) {
  stop_timer(m_report_watch);
  stop_timer(m_unresponsive_watch);
  if (m_gave_up) return;
  if (m_tries >= m_limits.tries) {
    // Set before the process is ended below, because that end is signalled too and comes back to
    // this function, which then has to return early.
    m_gave_up = true;
    g_warning("%s; the main page was loaded again %d times in a row: giving up", why.c_str(),
              m_tries);
    if (m_on.gave_up) m_on.gave_up();
    // A page that came up late would find the operator told to start again: it stays down.
    webkit_web_view_terminate_web_process(m_view);
    return;
  }
  ++m_tries;
  // Cleared before the load begins, since on_load_changed() arms the report watch only while this
  // is false.
  m_reported = false;
  g_warning("%s; loading the main page again (try %d of %d)", why.c_str(), m_tries, m_limits.tries);
  if (m_on.retrying) m_on.retrying(m_tries, m_limits.tries);
  webkit_web_view_load_uri(m_view, m_uri.c_str());
}

// Takes the id by reference to zero it along with its source; 0 means no timer, so a second call
// does nothing.
void page_recovery::stop_timer(guint& id) {
  if (id) g_source_remove(id);
  id = 0;
}

}  // namespace pdv::platform::gtk
