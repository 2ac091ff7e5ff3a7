/*
 * Lets a WebDriver session control the views of a web context, telling it which application it has
 * reached and which view to drive. The caller's view getter moves to the heap, owned by the
 * automation-started connection; a session's create-web-view handler only borrows it.
 */
#include "platform/gtk/automation.h"

#include <cstdio>

#include "build_config.h"

namespace pdv::platform::gtk {

namespace {

using view_source = std::function<WebKitWebView*()>;

WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer data) {
  return (*static_cast<view_source*>(data))();
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, automation_browser_name);
  unsigned major = 0, minor = 0, micro = 0;
  // Parts that do not parse keep their zero: "2.5" is reported as 2.5.0, and text without a
  // leading number as 0.0.0.
  std::sscanf(build::version, "%u.%u.%u", &major, &minor, &micro);
  webkit_application_info_set_version(info, major, minor, micro);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), data);
}

}  // namespace

void enable_automation(WebKitWebContext* context, std::function<WebKitWebView*()> main_view) {
  webkit_web_context_set_automation_allowed(context, TRUE);
  g_signal_connect_data(
      context, "automation-started", G_CALLBACK(on_automation_started),
      new view_source(std::move(main_view)),
      [](gpointer data, GClosure*) { delete static_cast<view_source*>(data); }, GConnectFlags(0));
}

}  // namespace pdv::platform::gtk
