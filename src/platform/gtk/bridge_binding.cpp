#include "platform/gtk/bridge_binding.h"

#include <sys/random.h>

#include <cstdio>

#include "bridge/app_origin.h"
#include "bridge/json_depth.h"

namespace pdv::platform::gtk {

namespace {

constexpr const char* handler_name = "pdv";

struct binding {
  WebKitWebView* view;
  const bridge::command_table* commands;
  std::vector<std::string> extra_origins;
  std::string key;  // what only the main frame of our own document adds to its calls
};

// 32 hexadecimal digits from the kernel's random source.
std::string random_key() {
  unsigned char bytes[16];
  std::size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n > 0) got += static_cast<std::size_t>(n);
  }
  std::string key;
  for (unsigned char b : bytes) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", b);
    key += hex;
  }
  return key;
}

// WebKit tells the handler neither the calling frame nor its document, and every frame of the
// page sees the same handler. So a script that WebKit runs only in the main frame hides the
// handler, while that frame shows one of our documents, behind a wrapper that adds a key to each
// call: a call without it came from another frame or another document.
std::string main_frame_script(const std::string& key, const std::vector<std::string>& origins) {
  json prefixes = json::array({std::string(bridge::app_origin) + "/"});
  for (const auto& origin : origins) prefixes.push_back(origin);
  return "(() => {\n"
         "  const ours = " +
         prefixes.dump() +
         ";\n"
         "  if (!ours.some((prefix) => location.href.startsWith(prefix))) return;\n"
         "  const handler = window.webkit.messageHandlers.pdv;\n"
         "  const send = handler.postMessage.bind(handler);\n"
         "  const key = '" +
         key +
         "';\n"
         "  const pdv = { postMessage: (message) => send({ ...message, key }) };\n"
         // window.webkit itself is fixed; its messageHandlers can be shadowed. The page holds the
         // namespace: were its wrapper collected, WebKit would hand out a fresh one without this.
         "  const namespace = window.webkit;\n"
         "  Object.defineProperty(namespace, 'messageHandlers', { value: Object.freeze({ pdv }) "
         "});\n"
         "  Object.defineProperty(window, '__pdvHostNamespace', { value: namespace });\n"
         "})();\n";
}

void refuse(WebKitScriptMessageReply* reply, const char* why) {
  g_warning("bridge call refused: %s", why);
  webkit_script_message_reply_return_error_message(reply, "bridge refused for this document");
}

gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                    gpointer data) {
  const auto* b = static_cast<const binding*>(data);
  const char* uri = webkit_web_view_get_uri(b->view);
  if (!uri || !bridge::is_app_document(uri, b->extra_origins)) {
    refuse(reply, "the window shows a foreign document");
    return TRUE;
  }
  gchar* text = jsc_value_to_json(message, 0);
  // {cmd, args, key} adds one level around the arguments.
  if (text && json_nesting_exceeds(text, max_json_depth + 1)) {
    g_free(text);
    const std::string refusal =
        "the arguments are nested deeper than " + std::to_string(max_json_depth) + " levels";
    webkit_script_message_reply_return_error_message(reply, refusal.c_str());
    return TRUE;
  }
  json call = text ? json::parse(text, nullptr, false) : json();
  g_free(text);
  if (!call.is_object() || !call.contains("key") || call["key"] != b->key) {
    refuse(reply, "the call does not come from the main frame of the application's document");
    return TRUE;
  }
  if (!call.contains("cmd") || !call["cmd"].is_string()) {
    webkit_script_message_reply_return_error_message(reply, "a bridge message is {cmd, args}");
    return TRUE;
  }
  const json args = call.contains("args") ? call["args"] : json(nullptr);

  // The answer may come later (async commands): hold the reply and the page's context until then.
  webkit_script_message_reply_ref(reply);
  JSCContext* context = JSC_CONTEXT(g_object_ref(jsc_value_get_context(message)));
  b->commands->dispatch(
      call["cmd"].get<std::string>(), args, [reply, context](result<json> outcome) {
        if (outcome) {
          const std::string answer = to_json_text(outcome.value());
          JSCValue* value = jsc_value_new_from_json(context, answer.c_str());
          webkit_script_message_reply_return_value(reply, value);
          g_object_unref(value);
        } else {
          webkit_script_message_reply_return_error_message(reply, outcome.error_text().c_str());
        }
        webkit_script_message_reply_unref(reply);
        g_object_unref(context);
      });
  return TRUE;
}

}  // namespace

void bind_bridge(WebKitWebView* view, WebKitUserContentManager* content,
                 const bridge::command_table& commands, std::vector<std::string> extra_origins) {
  auto* b = new binding{view, &commands, std::move(extra_origins), random_key()};

  WebKitUserScript* script = webkit_user_script_new(
      main_frame_script(b->key, b->extra_origins).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);

  webkit_user_content_manager_register_script_message_handler_with_reply(content, handler_name,
                                                                         nullptr);
  g_signal_connect_data(
      content, "script-message-with-reply-received::pdv", G_CALLBACK(on_message), b,
      [](gpointer data, GClosure*) { delete static_cast<binding*>(data); }, GConnectFlags(0));
}

}  // namespace pdv::platform::gtk
