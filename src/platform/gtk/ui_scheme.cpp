/*
 * Answers requests for the pdv scheme from resources embedded in the program. The request's path
 * becomes a resource name, and the bytes found go back from memory with a content type guessed
 * from the extension, or a 404 goes back instead. Registration hands the handler a heap copy of
 * the content policy, which is sent with HTML documents only and freed by the scheme's destroy
 * notice.
 */
#include "platform/gtk/ui_scheme.h"

#include <gio/gio.h>
#include <libsoup/soup.h>

#include <array>
#include <string>
#include <utility>

#include "platform/gtk/gobject_ptr.h"

namespace pdv::platform::gtk {

namespace {

constexpr const char* scheme = "pdv";
constexpr const char* resource_prefix = "/pdv/ui/";

// `policy`: the Content-Security-Policy of a document (empty: none).
void finish_with(WebKitURISchemeRequest* request, GBytes* body, int status,
                 const char* content_type, const std::string& policy = {}) {
  // The stream holds its own reference to the bytes, so callers can drop theirs once this returns,
  // even if WebKit reads the body later.
  gobject_ptr<GInputStream> stream(g_memory_input_stream_new_from_bytes(body));
  gobject_ptr<WebKitURISchemeResponse> response(
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(g_bytes_get_size(body))));
  webkit_uri_scheme_response_set_status(response.get(), status, nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), content_type);
  if (!policy.empty()) {
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Security-Policy", policy.c_str());
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes them
  }
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

// Returns a reference the caller must release, or null when no such resource exists. For example,
// "js/app.js" is looked up as "/pdv/ui/js/app.js".
GBytes* lookup(const std::string& file) {
  const std::string resource = resource_prefix + file;
  return g_resources_lookup_data(resource.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
}

void serve(WebKitURISchemeRequest* request, gpointer data) {
  const auto& policy = *static_cast<const std::string*>(data);
  std::string path = webkit_uri_scheme_request_get_path(request);
  GUri* uri = g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_NONE, nullptr);
  const bool app_host = uri && g_strcmp0(g_uri_get_host(uri), "app") == 0;
  if (uri) g_uri_unref(uri);

  std::string file = path.starts_with('/') ? path.substr(1) : path;
  if (file.empty()) file = "index.html";
  GBytes* body = app_host ? lookup(file) : nullptr;
  // Client-side routes have no file of their own: they get the main document.
  if (!body && app_host && file.find('.') == std::string::npos) {
    // So "/orders/12" gets this page with status 200, while a missing "/img/logo.png" stays a 404.
    // A dot anywhere in the path, not just in its last part, rules the fallback out.
    file = "index.html";
    body = lookup(file);
  }
  if (!body) {
    GBytes* missing = g_bytes_new_static("not found", 9);
    finish_with(request, missing, 404, "text/plain");
    g_bytes_unref(missing);
    return;
  }
  // Tested after the fallback has renamed `file`, so a client-side route is sent as HTML with the
  // policy too.
  const bool document = file.ends_with(".html");
  finish_with(request, body, 200, content_type_for(file), document ? policy : std::string());
  g_bytes_unref(body);
}

}  // namespace

// The leading dots keep the entries apart whatever their order: "a.mjs" does not end with ".js",
// nor "a.woff2" with ".woff". Case counts, so "LOGO.PNG" gets the generic type at the end.
const char* content_type_for(std::string_view file_name) {
  static constexpr std::array<std::pair<std::string_view, const char*>, 16> types{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".map", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".ico", "image/x-icon"},
      {".webp", "image/webp"},
      {".woff", "font/woff"},
      {".woff2", "font/woff2"},
      {".ttf", "font/ttf"},
  }};
  for (const auto& [extension, type] : types) {
    if (file_name.ends_with(extension)) return type;
  }
  return "application/octet-stream";
}

void register_ui_scheme(WebKitWebContext* context, std::string content_policy) {
  webkit_web_context_register_uri_scheme(
      context, scheme, serve, new std::string(std::move(content_policy)),
      [](gpointer data) { delete static_cast<std::string*>(data); });
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme);
}

}  // namespace pdv::platform::gtk
