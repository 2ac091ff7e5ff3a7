/*
 * Rules on where one view may go, through a single handler on its policy decisions. A navigation
 * within the view goes ahead or is dropped by its target, a request for a new window never opens
 * one here, and other decisions stay with WebKit. The handler's list of extra origins is freed
 * with its connection.
 */
#include "platform/gtk/navigation_policy.h"

#include <gio/gio.h>

#include <string_view>

#include "bridge/app_origin.h"

namespace pdv::platform::gtk {

namespace {

// Takes navigation and new-window decisions only; a response decision is another class without a
// navigation action.
const char* requested_uri(WebKitPolicyDecision* decision) {
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  return webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
}

void open_in_browser(std::string_view uri) {
  // A mailto: or file: link stops here without a message, so it never starts a desktop program.
  if (!uri.starts_with("https://") && !uri.starts_with("http://")) return;
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(std::string(uri).c_str(), nullptr, &error)) {
    g_warning("cannot open the browser: %s", error->message);
    g_error_free(error);
  }
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer data) {
  const auto* origins = static_cast<const std::vector<std::string>*>(data);
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    const char* uri = requested_uri(decision);
    const std::string_view target = uri ? uri : "";
    // FALSE leaves the decision to WebKit, which by default proceeds; TRUE means it was settled
    // here.
    if (target == "about:blank" || bridge::is_app_document(target, *origins)) return FALSE;
    g_warning("navigation to another origin refused");
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    const char* uri = requested_uri(decision);
    if (uri) open_in_browser(uri);
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

void keep_on_app_origin(WebKitWebView* view, std::vector<std::string> extra_origins) {
  g_signal_connect_data(
      view, "decide-policy", G_CALLBACK(on_decide_policy),
      new std::vector<std::string>(std::move(extra_origins)),
      [](gpointer data, GClosure*) { delete static_cast<std::vector<std::string>*>(data); },
      GConnectFlags(0));
}

}  // namespace pdv::platform::gtk
