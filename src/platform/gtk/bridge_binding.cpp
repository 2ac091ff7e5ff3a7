#include "platform/gtk/bridge_binding.h"

#include "bridge/app_origin.h"
#include "bridge/json_depth.h"

namespace pdv::platform::gtk {

namespace {

constexpr const char* handler_name = "pdv";

struct binding {
  WebKitWebView* view;
  const bridge::command_table* commands;
  std::vector<std::string> extra_origins;
};

gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                    gpointer data) {
  const auto* b = static_cast<const binding*>(data);
  const char* uri = webkit_web_view_get_uri(b->view);
  if (!uri || !bridge::is_app_document(uri, b->extra_origins)) {
    g_warning("bridge call refused from a foreign document");
    webkit_script_message_reply_return_error_message(reply, "bridge refused for this document");
    return TRUE;
  }
  gchar* text = jsc_value_to_json(message, 0);
  // {cmd, args} adds one level around the arguments.
  if (text && json_nesting_exceeds(text, max_json_depth + 1)) {
    g_free(text);
    const std::string refusal =
        "the arguments are nested deeper than " + std::to_string(max_json_depth) + " levels";
    webkit_script_message_reply_return_error_message(reply, refusal.c_str());
    return TRUE;
  }
  json call = text ? json::parse(text, nullptr, false) : json();
  g_free(text);
  if (!call.is_object() || !call.contains("cmd") || !call["cmd"].is_string()) {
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
  webkit_user_content_manager_register_script_message_handler_with_reply(content, handler_name,
                                                                         nullptr);
  auto* b = new binding{view, &commands, std::move(extra_origins)};
  g_signal_connect_data(
      content, "script-message-with-reply-received::pdv", G_CALLBACK(on_message), b,
      [](gpointer data, GClosure*) { delete static_cast<binding*>(data); }, GConnectFlags(0));
}

}  // namespace pdv::platform::gtk
